// Plays whole battles headless, as fast as the machine allows: the battlefield template, the
// opponent's card player against the headless player driver, on a virtual clock and a seeded
// random source. Each battle runs in a world of its own, so its result depends only on its seed.
// Used by morrowfen-sim (balance sweeps) and the battle benchmarks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "persistence/DataTeamSave.h"

namespace TalvexFramework {
class GameDataMgr;
class PrefabsMgr;
}  // namespace TalvexFramework
namespace engine {
class Harness;
}

namespace Morrowfen::sim {

struct TeamSlot {
    CharacterID id = CharacterID::None;
    int level = 0;
};

struct SimOptions {
    int level = 0;                              // campaign level index
    std::vector<TeamSlot> team;                 // the player's team, slot order
    TalvexFramework::DataTeamSave opponent;     // the opponent's team
    int stress = 0;                             // characters put on the lane at the start
    double dt = 1.0 / 60.0;
    double maxSeconds = 1800.0;                 // a battle still undecided then is a timeout
};

struct CharacterTally {
    int summoned = 0;
    double damage = 0.0;       // health taken from characters and towers
    double towerDamage = 0.0;  // of which from the enemy tower
    int kills = 0;
};

struct BattleOutcome {
    enum class Result : int32_t { Win, Loss, Timeout };
    Result result = Result::Timeout;
    double seconds = 0.0;  // game time
    int64_t frames = 0;
    // [0] the player's side, [1] the opponent's; indexed by CharacterID value.
    std::array<std::array<CharacterTally, EnumCount<CharacterID>()>, 2> tally{};
};

// The seed of battle `index` of a run with seed `seed`.
uint64_t BattleSeed(uint64_t seed, int index);

// The component types of the battle templates (engine layers, framework, battle); once per process.
void RegisterBattleTemplateTypes();

class BattleSimulator {
public:
    explicit BattleSimulator(TalvexFramework::GameDataMgr& data);
    ~BattleSimulator();

    // Loads every battle template now (before forking workers, so they share them).
    void Preload();

    // One battle, start to end. `perFrame` (optional) runs after every frame with the frame index.
    BattleOutcome Run(const SimOptions& options, uint64_t seed,
                      const std::function<void(int64_t)>& perFrame = {});

    // A battle set up and entered but not yet stepped, for benchmarks that drive frames themselves.
    struct Live;
    struct LiveDeleter {
        void operator()(Live* l) const;
    };
    using LivePtr = std::unique_ptr<Live, LiveDeleter>;
    LivePtr Begin(const SimOptions& options, uint64_t seed);
    void Step(Live& live);
    bool Decided(const Live& live) const;
    BattleOutcome End(LivePtr live);

private:
    TalvexFramework::GameDataMgr& data_;
    std::unique_ptr<TalvexFramework::PrefabsMgr> prefabs_;
};

}  // namespace Morrowfen::sim
