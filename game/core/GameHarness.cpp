/*
 * Runs the game root inside a test engine by pointing process-wide settings, analytics and screen
 * state at this object's own members. The constructor resets that state, builds the engine and
 * then, unless told otherwise, the root; the destructor undoes it in reverse. Because the state is
 * global, two harnesses must not be alive together.
 */
#include "core/GameHarness.h"

#include <stdexcept>

#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "core/TimeMgr.h"
#include "services/AdsMgr.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Screen.h"

namespace TalvexFramework {

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(const Options& options)
    : ownStore_(options.store ? nullptr : std::make_unique<engine::SettingsStore>()),
      store_(options.store ? options.store : ownStore_.get()),
      network_(options.online),
      dataSource_(options.dataSource),
      adsSdk_(options.adsSdk) {
    // Every harness starts from the values of a fresh process.
    StaticVariable::Reset();
    TimeMgr::ResetMarks();
    engine::Screen::Reset();
    // The size must be set before the root starts, since start-up measures the world from it.
    engine::Screen::SetRenderSize(options.screenWidth, options.screenHeight);
    engine::Application::SetTargetFrameRate(-1);
    engine::SettingsStore::SetDefault(store_);
    AnalyticsLogMgr::SetSink(&analytics_);
    engine_ = std::make_unique<engine::Harness>(options.seed, options.dt);
    if (!options.start) return;
    try {
        Start();
    } catch (...) {
        // A throwing constructor never reaches the destructor, so the globals are cleared here or
        // they would point at destroyed members.
        engine_.reset();
        engine::SettingsStore::SetDefault(nullptr);
        AnalyticsLogMgr::SetSink(nullptr);
        throw;
    }
}

GameHarness::~GameHarness() {
    // The world goes first: the root commits the profile as it is destroyed.
    engine_.reset();
    engine::SettingsStore::SetDefault(nullptr);
    AnalyticsLogMgr::SetSink(nullptr);
    engine::Screen::Reset();
}

GameMgr& GameHarness::Start() {
    if (!root_) {
        GameMgrSetup setup;
        setup.reachability = &network_;
        setup.dataSource = dataSource_;
        // The network is installed only while the root is created, which is when AdsMgr is built;
        // both exits clear it again.
        AdsMgr::SetSdk(adsSdk_);
        try {
            root_ = GameMgr::Create(setup);
        } catch (...) {
            AdsMgr::SetSdk(nullptr);
            throw;
        }
        AdsMgr::SetSdk(nullptr);
    }
    return *root_;
}

GameMgr& GameHarness::root() {
    if (!root_) throw std::logic_error("GameHarness: the root was not started");
    return *root_;
}

}  // namespace TalvexFramework
