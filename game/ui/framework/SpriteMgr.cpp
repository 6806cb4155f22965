/*
 * Resolves a key to a sprite through the cache, then the path table, loading either a single
 * sprite or one named sprite out of a sheet.
 */
#include "ui/framework/SpriteMgr.h"

#include <stdexcept>
#include <string>

#include "core/SpriteConfig.h"

namespace TalvexFramework {

SpriteHandle SpriteMgr::GetSprite(EnumKey key) {
    if (auto it = dictSprites.find(key); it != dictSprites.end()) return it->second;
    const SpritePath* where = SpriteConfig::SpritePaths.find(key);
    // Thrown before anything is cached, so a key without a path throws on each request.
    if (!where) throw std::out_of_range("SpriteMgr: no sprite path for " + ToString(key));
    SpriteHandle sprite;
    const std::string path(where->path);
    if (where->subSprite.empty()) {
        sprite = AssetLoaders::LoadSprite(path);
    } else {
        for (const SpriteHandle& s : AssetLoaders::LoadSprites(path))
            if (s && s->name == where->subSprite) {
                sprite = s;
                break;
            }
    }
    // An empty result is stored too, so a name absent from its sheet is searched for only once.
    dictSprites[key] = sprite;
    return sprite;
}

}  // namespace TalvexFramework
