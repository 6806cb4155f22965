// A small battlefield for the battle tests: a virtual clock, the game's data tables with per-test
// changes to characters and skills, code-built functional templates of the characters and pooled
// objects (same elements, states and events as the shipped templates), and a lane between two
// towers at x = -10 and x = +10 with the battle manager on it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BaseCharacter.h"
#include "battle/BaseTower.h"
#include "battle/BattleAccess.h"
#include "battle/GamePlayMgr.h"
#include "core/GameEvents.h"
#include "data/GameDataMgr.h"
#include "engine/harness/Harness.h"
#include "assets/PrefabsMgr.h"

namespace battle_test {

// The game's data texts with cells changed: Character("CaveMan1", "Health", "10").
class DataPatch {
public:
    DataPatch();
    DataPatch& Character(const std::string& id, const std::string& column, const std::string& value);
    DataPatch& Skill(const std::string& skill, const std::string& column, const std::string& value);
    DataPatch& Rarity(const std::string& table, int row, const std::string& column, const std::string& value);
    // Gives a character exactly these skills, all unlocked at level 1: Skills("CaveMan1", {"HitStun1"}).
    DataPatch& Skills(const std::string& id, const std::vector<std::string>& skills);
    std::map<std::string, std::string> texts;

private:
    void Set(const std::string& table, const std::string& key, const std::string& column, const std::string& value);
};

struct FixtureOptions {
    uint64_t seed = 1;
    int levelCampain = 0;
    float towerHealth = 1e6f;  // both towers (player level row overridden)
    bool startBattle = false;  // EnterGame with an empty opponent team
    bool shipped = false;      // the shipped character and pooled templates instead of code-built ones
};

class BattleFixture {
public:
    explicit BattleFixture(const DataPatch& patch = DataPatch(), const FixtureOptions& options = {});
    ~BattleFixture();

    engine::Harness h;
    TalvexFramework::GameEvents events;
    TalvexFramework::GameDataMgr data;
    std::unique_ptr<TalvexFramework::PrefabsMgr> prefabs;
    engine::Node* field = nullptr;
    GamePlayMgr* gm = nullptr;
    Morrowfen::BaseTower* towerPlayer = nullptr;
    Morrowfen::BaseTower* towerEnemy = nullptr;
    std::vector<std::unique_ptr<engine::Node>> templates;
    int fillEnergyCalls = 0;
    int lastFillEnergy = -1;
    std::vector<std::string> analytics;

    // Summons through the battle manager at (x, 0, 0).
    Morrowfen::BaseCharacter* Spawn(CharacterID id, bool playerSide, float x, int level = 0, float percent = 1.f);
    template <class T>
    T* SpawnAs(CharacterID id, bool playerSide, float x, int level = 0) {
        return dynamic_cast<T*>(Spawn(id, playerSide, x, level));
    }
    void Step(int frames = 1) { h.Step(frames); }
    void StepSeconds(double s) { h.StepSeconds(s); }
    double Now() const;
    // Steps until pred() holds (at most `seconds`); answers whether it held.
    bool StepUntil(const std::function<bool()>& pred, double seconds = 30.0);
    // Active pooled instances of a pooled object.
    int ActiveCount(PrefabName name) const;
};

// A lone character template built in code: the elements, collider and animation states and events
// the battle uses (see the shipped Characters/ templates).
std::unique_ptr<engine::Node> BuildCharacterTemplate(CharacterID id, float attackSpeed);
std::unique_ptr<engine::Node> BuildPooledTemplate(PrefabName name);

}  // namespace battle_test
