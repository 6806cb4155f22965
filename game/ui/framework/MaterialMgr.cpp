/*
 * Looks a material up in the cache by its name and, on a miss, loads it from the configured path
 * and stores the handle.
 */
#include "ui/framework/MaterialMgr.h"

#include <string>

#include "core/MaterialConfig.h"

namespace TalvexFramework {

// A load that throws stores nothing, so the next request for that name tries again.
MaterialHandle MaterialMgr::GetMaterial(MaterialName name) {
    if (auto it = dictMaterials.find(name); it != dictMaterials.end()) return it->second;
    MaterialHandle material = AssetLoaders::LoadMaterial(std::string(MaterialConfig::MaterialPaths[name]));
    dictMaterials[name] = material;
    return material;
}

}  // namespace TalvexFramework
