// The game root on a virtual clock, for tests and tools: a seeded random source, a fixed frame dt,
// the virtual screen at a chosen size, a network test that answers what it is told, and a settings
// store (its own in-memory one unless one is given, so two harnesses in a row play two launches).
//
//   GameHarness game;                     // the root starts at once
//   game.StepSeconds(GameConfig::DelayEnterGame);
//   EXPECT_EQ(game.root().ReportLoadAsyncDone(), 0);
#pragma once
#include <cstdint>
#include <memory>

#include "data/DataText.h"
#include "engine/harness/Harness.h"
#include "engine/platform/Reachability.h"
#include "services/AnalyticsMemory.h"

namespace engine {
class SettingsStore;
}

namespace TalvexFramework {

class GameMgr;
class IAdsSdk;

class GameHarness {
public:
    struct Options {
        uint64_t seed = 1;
        double dt = 1.0 / 60.0;
        int screenWidth = 1920;
        int screenHeight = 1080;
        bool online = true;
        engine::SettingsStore* store = nullptr;  // null: a fresh in-memory store
        bool start = true;                       // create the root at once
        DataTextSource dataSource;               // empty: the shipped tables
        IAdsSdk* adsSdk = nullptr;               // the advert network; null: the house adverts
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Creates the root (its start-up runs at once) unless it exists.
    GameMgr& Start();
    GameMgr& root();

    engine::Harness& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::FakeReachability& network() { return network_; }
    engine::SettingsStore& store() { return *store_; }
    // The run's analytics events: a harness keeps them in memory instead of the data folder.
    AnalyticsMemory& analytics() { return analytics_; }

    void Step(int frames = 1) { engine_->Step(frames); }
    void StepSeconds(double seconds) { engine_->StepSeconds(seconds); }
    template <class P>
    bool StepUntil(P&& pred, int maxFrames = 100000) {
        return engine_->StepUntil(std::forward<P>(pred), maxFrames);
    }

private:
    std::unique_ptr<engine::SettingsStore> ownStore_;
    engine::SettingsStore* store_;
    engine::FakeReachability network_;
    AnalyticsMemory analytics_;
    DataTextSource dataSource_;
    IAdsSdk* adsSdk_ = nullptr;
    std::unique_ptr<engine::Harness> engine_;
    GameMgr* root_ = nullptr;
};

}  // namespace TalvexFramework
