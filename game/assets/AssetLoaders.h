// Template loading for game code that names a template by its resource path rather than by a
// registry key (the registries load through the same call).
#pragma once
#include <string>

namespace engine {
class Node;
}

namespace TalvexFramework::AssetLoaders {

// The cached template at a resource path ("Projectile/airSlash"); throws engine::PrefabError naming
// the file when it cannot be loaded.
const engine::Node* LoadPrefab(const std::string& path);

}  // namespace TalvexFramework::AssetLoaders
