/*
 * Maps tagged enumeration keys to template paths and, once requested, to the loaded template.
 * Construction writes the PrefabName entries first and the character entries after them, without
 * loading anything; GetPrefab then loads through engine::Resources and keeps the pointer in the
 * entry.
 */
#include "assets/PrefabsMgr.h"

#include <stdexcept>

#include "core/GameMgr.h"
#include "core/PrefabConfig.h"
#include "data/GameDataMgr.h"
#include "engine/resources/Resources.h"

namespace TalvexFramework {

namespace {

// The characters' template paths from the character table, which the root has loaded by now.
std::vector<std::pair<CharacterID, std::string>> CharacterPrefabPaths(GameMgr* gameMgr) {
    std::vector<std::pair<CharacterID, std::string>> out;
    // Without a game manager or its data the list is empty, and the registry then holds the
    // PrefabName entries alone.
    if (!gameMgr || !gameMgr->gameDataMgr) return out;
    for (const auto& c : gameMgr->gameDataMgr->dataCharacterMgr->detailDataCharacters) out.emplace_back(c.Id, c.prefabPath);
    return out;
}

}  // namespace

PrefabsMgr::PrefabsMgr(GameMgr* gameMgr) : PrefabsMgr(gameMgr, CharacterPrefabPaths(gameMgr)) {}

PrefabsMgr::PrefabsMgr(GameMgr* gameMgr, const std::vector<std::pair<CharacterID, std::string>>& characterPrefabs)
    : gameMgr(gameMgr) {
    AddConfigPrefabs();
    for (const auto& [id, path] : characterPrefabs) dictPrefabs[EnumKey::Of(id)] = PrefabInfo{nullptr, path};
}

void PrefabsMgr::AddConfigPrefabs() {
    for (const auto& entry : EnumEntries<PrefabName>())
        dictPrefabs[EnumKey::Of(entry.value)] = PrefabInfo{nullptr, std::string(PrefabConfig::PrefabPath[entry.value])};
}

const engine::Node* PrefabsMgr::GetPrefab(EnumKey key) {
    auto it = dictPrefabs.find(key);
    if (it == dictPrefabs.end()) throw std::out_of_range("PrefabsMgr: no template registered for " + ToString(key));
    PrefabInfo& info = it->second;
    // The pointer is stored after the load returns, so a load that throws leaves it null and the
    // next request tries again.
    if (!info._prefab) info._prefab = engine::Resources::LoadPrefab(info.resoucePath);
    return info._prefab;
}

}  // namespace TalvexFramework
