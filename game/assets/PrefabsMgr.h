// Registry of object templates by enumeration key: every PrefabName, and every character by its
// CharacterID. Keys are tagged, so PrefabName 3 and CharacterID 3 are different entries. A template
// is loaded on first request and kept for the run.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Enums.h"

namespace engine {
class Node;
}

namespace TalvexFramework {

class GameMgr;

class PrefabsMgr {
public:
    struct PrefabInfo {
        const engine::Node* _prefab = nullptr;  // empty until first asked for
        std::string resoucePath;
    };

    // Fills the table; the character table must be loaded before (the root creates the data first).
    explicit PrefabsMgr(GameMgr* gameMgr);
    // With the characters' template paths given directly (tests, tools).
    PrefabsMgr(GameMgr* gameMgr, const std::vector<std::pair<CharacterID, std::string>>& characterPrefabs);

    GameMgr* gameMgr;
    std::unordered_map<EnumKey, PrefabInfo> dictPrefabs;

    // The template of a PrefabName or CharacterID key. A key the table lacks is a programming error
    // and throws std::out_of_range naming the key; a template that cannot be loaded throws
    // engine::PrefabError naming its file.
    const engine::Node* GetPrefab(EnumKey key);
    template <NamedEnum E>
    const engine::Node* GetPrefab(E key) {
        return GetPrefab(EnumKey::Of(key));
    }

private:
    void AddConfigPrefabs();
};

}  // namespace TalvexFramework
