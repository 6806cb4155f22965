/*
 * Sprite and material handles are built from the path alone, so holding one does not prove that
 * the resource exists.
 */
#include "ui/framework/AssetLoaders.h"

#include <stdexcept>

namespace TalvexFramework::AssetLoaders {

const engine::Node* LoadPrefab(const std::string& path) {
    throw std::runtime_error("cannot load template '" + path + "': no resource loader in this build");
}

SpriteHandle LoadSprite(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    return std::make_shared<const SpriteAsset>(SpriteAsset{path, path.substr(path.find_last_of('/') + 1)});
}

std::vector<SpriteHandle> LoadSprites(const std::string&) { return {}; }

MaterialHandle LoadMaterial(const std::string& path) { return std::make_shared<const MaterialAsset>(MaterialAsset{path}); }

}  // namespace TalvexFramework::AssetLoaders
