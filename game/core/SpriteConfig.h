// Where each named sprite lives. The table is keyed by members of three enumerations side by side
// (CurrencyType, SpriteName, CharacterRarity), so keys are tagged EnumKeys:
//   SpriteConfig::SpritePaths.at(EnumKey::Of(CurrencyType::Gold))
#pragma once
#include "core/ConfigTypes.h"
#include "core/Enums.h"

namespace TalvexFramework {

// Holds the sprite table as one compile-time constant, so lookups need no loading or set-up step.
// A static constexpr member is implicitly inline, which lets many sources include this header and
// still share one definition.
struct SpriteConfig {
    // The ten shop-pack rows share the path `UI/shoppack2` and differ only in their second string,
    // `gold_pack_1` to `gem_pack_5`, so both strings are needed to tell them apart. The compiler
    // does not compare these strings with the resources: renaming a resource means changing its
    // row here as well.
    static constexpr auto SpritePaths = MakeConstMap<EnumKey, SpritePath>({
        {EnumKey::Of(CurrencyType::Gold), {"UI/gold", ""}},
        {EnumKey::Of(CurrencyType::Gem), {"UI/gem", ""}},
        {EnumKey::Of(CurrencyType::Exp), {"UI/icon_xp", ""}},
        {EnumKey::Of(SpriteName::PackGold1), {"UI/shoppack2", "gold_pack_1"}},
        {EnumKey::Of(SpriteName::PackGold2), {"UI/shoppack2", "gold_pack_2"}},
        {EnumKey::Of(SpriteName::PackGold3), {"UI/shoppack2", "gold_pack_3"}},
        {EnumKey::Of(SpriteName::PackGold4), {"UI/shoppack2", "gold_pack_4"}},
        {EnumKey::Of(SpriteName::PackGold5), {"UI/shoppack2", "gold_pack_5"}},
        {EnumKey::Of(SpriteName::PackGem1), {"UI/shoppack2", "gem_pack_1"}},
        {EnumKey::Of(SpriteName::PackGem2), {"UI/shoppack2", "gem_pack_2"}},
        {EnumKey::Of(SpriteName::PackGem3), {"UI/shoppack2", "gem_pack_3"}},
        {EnumKey::Of(SpriteName::PackGem4), {"UI/shoppack2", "gem_pack_4"}},
        {EnumKey::Of(SpriteName::PackGem5), {"UI/shoppack2", "gem_pack_5"}},
        {EnumKey::Of(CharacterRarity::Common), {"UI/card_common", ""}},
        {EnumKey::Of(CharacterRarity::Rare), {"UI/card_rare", ""}},
        {EnumKey::Of(CharacterRarity::Epic), {"UI/card_epic", ""}},
        {EnumKey::Of(CharacterRarity::Legendary), {"UI/card_legendary", ""}},
        {EnumKey::Of(CharacterRarity::Unique), {"UI/card_unique", ""}},
        {EnumKey::Of(SpriteName::Circle), {"BaseShape/circle", ""}},
        {EnumKey::Of(SpriteName::Square), {"BaseShape/square", ""}},
    });
};

}  // namespace TalvexFramework
