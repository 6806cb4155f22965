// The one place the registries load resources through: templates from the resource loader, sprites
// and materials from the renderer. Handles are shared and kept for the whole run.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace TalvexFramework {

// A loaded sprite: the resource path it came from and its name (a sheet's sprites have their own).
struct SpriteAsset {
    std::string path;
    std::string name;
};
using SpriteHandle = std::shared_ptr<const SpriteAsset>;

struct MaterialAsset {
    std::string path;
};
using MaterialHandle = std::shared_ptr<const MaterialAsset>;

namespace AssetLoaders {

// The template at a resource path ("Projectile/airSlash"); throws when it cannot be loaded.
const engine::Node* LoadPrefab(const std::string& path);
// The single sprite at a path; empty when there is none.
SpriteHandle LoadSprite(const std::string& path);
// Every sprite of the sheet at a path, in sheet order.
std::vector<SpriteHandle> LoadSprites(const std::string& path);
MaterialHandle LoadMaterial(const std::string& path);

}  // namespace AssetLoaders
}  // namespace TalvexFramework
