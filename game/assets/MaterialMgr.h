// Registry of the named materials (GrayScale greys out locked portraits, UIMasked draws above the
// tutorial overlay), loaded on first request and cached.
#pragma once
#include <memory>
#include <unordered_map>

#include "core/Enums.h"

namespace engine {
struct Material;
}

namespace TalvexFramework {

class GameMgr;

class MaterialMgr {
public:
    using MaterialRef = std::shared_ptr<const engine::Material>;

    explicit MaterialMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    std::unordered_map<MaterialName, MaterialRef> dictMaterials;

    // A material whose file is missing or broken throws engine::AssetError naming it.
    MaterialRef GetMaterial(MaterialName name);
};

}  // namespace TalvexFramework
