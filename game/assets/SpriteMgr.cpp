/*
 * Resolves a sprite key to a path and an optional sub-sprite name, loads the sprite and remembers
 * the result in dictSprites.
 */
#include "assets/SpriteMgr.h"

#include <stdexcept>
#include <string>

#include "core/SpriteConfig.h"
#include "engine/render/Sprite.h"

namespace TalvexFramework {

SpriteMgr::SpriteRef SpriteMgr::GetSprite(EnumKey key) {
    if (auto it = dictSprites.find(key); it != dictSprites.end()) return it->second;
    const SpritePath* where = SpriteConfig::SpritePaths.find(key);
    if (!where) throw std::out_of_range("SpriteMgr: no sprite path for " + ToString(key));
    SpriteRef sprite;
    if (where->subSprite.empty()) {
        sprite = engine::Sprites::Load(where->path);
    } else {
        for (const engine::SpriteRef& s : engine::Sprites::LoadAll(where->path))
            if (s && s->name() == where->subSprite) {
                sprite = s;
                break;
            }
    }
    // An empty result is stored too, so a sheet lacking the name is not searched again; a throw
    // above stores nothing.
    dictSprites[key] = sprite;
    return sprite;
}

}  // namespace TalvexFramework
