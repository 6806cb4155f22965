#include "ui/ScreenPreview.h"

#include <cstdlib>
#include <string>

#include "battle/GamePlayMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/battle/AutoplayHud.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/shop/ShopPreview.h"

namespace TalvexFramework {

void SeedSampleProfile() {
    PrefsMgr::SetIsFirstPlay(false);
    PrefsMgr::SetIsRunTutorial(false);
    PrefsMgr::SetLevelCampain(12);
    PrefsMgr::SetGold(12345);
    PrefsMgr::SetGem(678);
    PrefsMgr::SetExpPlayer(340);
    struct Card {
        CharacterID id;
        int cards, level;
    };
    // Owned cards of every rarity, one ready to upgrade, one at its cap; SunGod stays locked.
    const Card owned[] = {{CharacterID::BoxingChicken, 12, 2}, {CharacterID::CaveMan2, 30, 1}, {CharacterID::BigFoot, 4, 0},
                          {CharacterID::CaveMan1, 24, 3},       {CharacterID::PixieDragon, 2, 0}, {CharacterID::Wukong, 1, 0},
                          {CharacterID::FireDragon, 3, 1},     {CharacterID::MarshalPig, 6, 4}};
    for (const Card& c : owned) {
        PrefsMgr::SetCardCharacter(c.id, c.cards);
        PrefsMgr::SetLevelCharacter(c.id, c.level);
    }
    const CharacterID teams[3][6] = {
        {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot, CharacterID::CaveMan1,
         CharacterID::PixieDragon, CharacterID::SunGod},
        {CharacterID::Wukong, CharacterID::FireDragon, CharacterID::MarshalPig, CharacterID::None, CharacterID::None,
         CharacterID::None},
        {CharacterID::CaveMan1, CharacterID::None, CharacterID::None, CharacterID::None, CharacterID::None, CharacterID::None}};
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 6; ++s) PrefsMgr::SetTeam(t, s, teams[t][s]);
    PrefsMgr::SetTeamUsing(0);
}

CanvasType PreviewLayer(UIName name) {
    switch (name) {
        case UIName::UIShop:
        case UIName::UIArena:
        case UIName::UITabCard:
        case UIName::UISetting: return CanvasType::CanvasMainHome;
        case UIName::UIGameplay: return CanvasType::CanvasGameplay;
        case UIName::PopupVictory:
        case UIName::PopupFailed:
        case UIName::PopupPause: return CanvasType::CanvasPopupGameplay;
        case UIName::UITutorial: return CanvasType::CanvasPopupGeneral;
        default: return CanvasType::CanvasPopupHome;
    }
}

namespace {

// A campaign battle of the chosen level under the HUD (and under the battle popups).
void EnterSampleBattle(int level) {
    StaticVariable::currentLevelCampain = level;
    StaticVariable::battleMode = BattleType::Campain;
    if (!ui::Gameplay()) ui::Scenes().LoadSceneHome();  // makes the scene's home and battle objects
    ui::Gameplay()->teamOpponent = ui::Data().GetTeamLevelCampain(level);
    ui::Scenes().LoadGameplay();
}

// The campaign level the team screen opens on: MORROWFEN_PREVIEW_LEVEL (0-based) when set, so a
// hand-made level can be looked at too; else level 13, a generated one.
int PreviewCampainLevel() {
    const char* env = std::getenv("MORROWFEN_PREVIEW_LEVEL");
    if (!env || !*env) return 12;
    char* end = nullptr;
    const long level = std::strtol(env, &end, 10);
    if (*end != '\0' || level < 0 || level > 100000) {
        engine::LogWarning(std::string("MORROWFEN_PREVIEW_LEVEL=") + env + " is not a level index; level 13 is shown");
        return 12;
    }
    return static_cast<int>(level);
}

}  // namespace

bool PreviewScreen(UIName name) {
    const CanvasType layer = PreviewLayer(name);
    // The HUD of a returning player: the tutorial would hide the speed button and freeze the pause.
    if (name == UIName::UIGameplay) StaticVariable::currentTutStep = TutorialStep::None;
    if (layer == CanvasType::CanvasGameplay || layer == CanvasType::CanvasPopupGameplay) EnterSampleBattle(12);
    if (name == UIName::UIGameplay) {
        // The bot plays the player's cards, so the preview shows dimmed and cooling cards too.
        if (auto* hud = ui::Registry().uiGameplay; hud && hud->isShown()) hud->node()->AddComponent<Morrowfen::AutoplayHud>();
        return ui::Popups().CheckPopupActive(UIName::UIGameplay);
    }
    if (name == UIName::UIEnterBattle) return Morrowfen::UIEnterBattle::ShowForCampainLevel(PreviewCampainLevel()) != nullptr;
    if (Morrowfen::IsShopPreview(name)) return Morrowfen::PreviewShopScreen(name);
    engine::Node* root = ui::Popups().ShowPopup(name, layer);
    return root != nullptr;
}

}  // namespace TalvexFramework
