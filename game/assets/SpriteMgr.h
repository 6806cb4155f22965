// Registry of named sprites: currency icons, shop pack pictures, rarity frames and base shapes, keyed
// by CurrencyType, SpriteName or CharacterRarity. Loaded on first request and cached, also when the
// lookup found nothing.
#pragma once
#include <memory>
#include <unordered_map>

#include "core/Enums.h"

namespace engine {
class Sprite;
}

namespace TalvexFramework {

class GameMgr;

class SpriteMgr {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    explicit SpriteMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    std::unordered_map<EnumKey, SpriteRef> dictSprites;

    // The sprite of the key: the single sprite at its path, or the first sprite of that name in the
    // sheet at its path (empty when none has the name). A key without a path is a programming error
    // (std::out_of_range); a missing or broken file throws engine::AssetError naming it.
    SpriteRef GetSprite(EnumKey key);
    template <NamedEnum E>
    SpriteRef GetSprite(E key) {
        return GetSprite(EnumKey::Of(key));
    }
};

}  // namespace TalvexFramework
