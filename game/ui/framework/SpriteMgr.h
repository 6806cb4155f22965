// Registry of named sprites: currency icons, shop pack pictures, rarity frames and base shapes, keyed
// by CurrencyType, SpriteName or CharacterRarity. Loaded on first request and cached, also when the
// lookup found nothing.
#pragma once
#include <unordered_map>

#include "core/Enums.h"
#include "ui/framework/AssetLoaders.h"

namespace TalvexFramework {

class GameMgr;

class SpriteMgr {
public:
    explicit SpriteMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    std::unordered_map<EnumKey, SpriteHandle> dictSprites;

    // The sprite of the key: the single sprite at its path, or the sprite of that name in the sheet
    // at its path (empty when no sprite of the sheet has the name). A key with no path is a
    // programming error and throws std::out_of_range.
    SpriteHandle GetSprite(EnumKey key);
    template <NamedEnum E>
    SpriteHandle GetSprite(E key) {
        return GetSprite(EnumKey::Of(key));
    }
};

}  // namespace TalvexFramework
