/*
 * Passes a resource path on to the engine's prefab loader and returns the template pointer.
 */
#include "assets/AssetLoaders.h"

#include "engine/resources/Resources.h"

namespace TalvexFramework::AssetLoaders {

const engine::Node* LoadPrefab(const std::string& path) { return engine::Resources::LoadPrefab(path); }

}  // namespace TalvexFramework::AssetLoaders
