/*
 * Looks a material up in dictMaterials and, on a miss, loads it and stores it, so a throwing load
 * leaves no entry.
 */
#include "assets/MaterialMgr.h"

#include "core/MaterialConfig.h"
#include "engine/render/Material.h"

namespace TalvexFramework {

MaterialMgr::MaterialRef MaterialMgr::GetMaterial(MaterialName name) {
    if (auto it = dictMaterials.find(name); it != dictMaterials.end()) return it->second;
    MaterialRef material = engine::Materials::Load(MaterialConfig::MaterialPaths[name]);
    dictMaterials[name] = material;
    return material;
}

}  // namespace TalvexFramework
