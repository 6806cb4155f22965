// Resource path of each screen's template, relative to the resource root, without extension.
#pragma once
#include <string_view>

#include "core/ConfigTypes.h"
#include "core/Enums.h"

namespace TalvexFramework {

// Ties each listed screen to its template through one compile-time table, so a new screen with a
// template needs a row here.
struct UIConfig {
    // A path cannot be derived from the member's name: `PopupDetailCharacter` maps to
    // `UI/PopupCharacterDetail`, with the words swapped. Keep the strings in step with the
    // resources, since the compiler cannot check them.
    static constexpr EnumArray<UIName, std::string_view> UIPrefabPath = MakeEnumArray<UIName, std::string_view>({
        {UIName::UIHome, "UI/UIHome"},
        {UIName::UIGameplay, "UI/UIGameplay"},
        {UIName::UIShop, "UI/UIShop"},
        {UIName::UIArena, "UI/UIArena"},
        {UIName::UITabCard, "UI/UITabCard"},
        {UIName::PopupDetailCharacter, "UI/PopupCharacterDetail"},
        {UIName::UIEnterBattle, "UI/UIEnterBattle"},
        {UIName::UISetting, "UI/UISetting"},
        {UIName::PopupVictory, "UI/PopupVictory"},
        {UIName::PopupFailed, "UI/PopupFailed"},
        {UIName::PopupPause, "UI/PopupPause"},
        {UIName::PopupConfirmBuy, "UI/PopupConfirmBuy"},
        {UIName::PopupClaimReward, "UI/PopupClaimReward"},
        {UIName::PopupPackOffer, "UI/PopupPackOffer"},
        {UIName::UITutorial, "UI/UITutorial"},
    });
};

}  // namespace TalvexFramework
