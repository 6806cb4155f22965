// Registry of the named materials (GrayScale greys out locked portraits, UIMasked draws above the
// tutorial overlay), loaded on first request and cached.
#pragma once
#include <unordered_map>

#include "core/Enums.h"
#include "ui/framework/AssetLoaders.h"

namespace TalvexFramework {

class GameMgr;

class MaterialMgr {
public:
    explicit MaterialMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    std::unordered_map<MaterialName, MaterialHandle> dictMaterials;

    MaterialHandle GetMaterial(MaterialName name);
};

}  // namespace TalvexFramework
