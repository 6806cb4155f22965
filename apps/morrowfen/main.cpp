// morrowfen: starts the game root and runs the frame loop, windowed on the system clock or headless
// on a virtual clock. Command-line features (AppFeature) each add their options and hooks.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

#include "AppContext.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#ifdef __EMSCRIPTEN__
#include "web/BrowserLoop.h"
#endif

namespace {

using namespace morrowfen_app;

std::atomic<bool> g_interrupted{false};

std::vector<AppFeature> Features() {
    // The journey, like a screen preview, picks its own profile folder before the profile opens.
    return {CoreFeature(),    UiSceneFeature(), JourneyFeature(), ProfileFeature(),
            AudioFeature(),   DisplayFeature(), BattleFeature(),  ServicesFeature(),
            TutorialFeature()};
}

// Progress to stdout, problems to stderr.
void InstallConsoleLog() {
    engine::SetLogSink([](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Info) {
            std::fprintf(stdout, "%.*s\n", static_cast<int>(m.size()), m.data());
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "%s: %.*s\n", level == engine::LogLevel::Warning ? "warning" : "error",
                         static_cast<int>(m.size()), m.data());
        }
    });
}

void Each(std::vector<AppFeature>& features, std::function<void(AppContext&)> AppFeature::*hook, AppContext& ctx) {
    for (auto& f : features)
        if (f.*hook) (f.*hook)(ctx);
}

bool Done(const AppContext& ctx, const engine::World& world) {
    if (ctx.quit || world.quitRequested() || g_interrupted) return true;
    return ctx.options.frames > 0 && ctx.frame >= ctx.options.frames;
}

// Headless: a virtual clock with a fixed step, as fast as the machine goes.
void RunHeadless(AppContext& ctx, std::vector<AppFeature>& features) {
    constexpr double kDt = 1.0 / 60.0;
    engine::VirtualClock clock;
    engine::World world(&clock);
    ctx.world = &world;
    ctx.virtualClock = &clock;
    Each(features, &AppFeature::worldReady, ctx);
    ctx.buildScene(ctx);
    Each(features, &AppFeature::afterStart, ctx);
    while (!Done(ctx, world)) {
        clock.Advance(kDt);
        world.Frame();
        ++ctx.frame;
        Each(features, &AppFeature::afterFrame, ctx);
    }
    world.Quit();
}

// The system clock. Paced here to the frame rate the game asks for, unless a feature (the window)
// paces the frames itself.
void RunRealtime(AppContext& ctx, std::vector<AppFeature>& features) {
    engine::SystemClock clock;
    engine::World world(&clock);
    ctx.world = &world;
    Each(features, &AppFeature::worldReady, ctx);
    ctx.buildScene(ctx);
    Each(features, &AppFeature::afterStart, ctx);
    auto next = std::chrono::steady_clock::now();
    while (!Done(ctx, world)) {
        world.Frame();
        ++ctx.frame;
        Each(features, &AppFeature::afterFrame, ctx);
        if (!ctx.pacedElsewhere) {
            const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
            next += std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(next);
        }
    }
    world.Quit();
}

}  // namespace

int main(int argc, char** argv) {
    InstallConsoleLog();
    engine::AppPaths::SetApplicationName("morrowfen");
    std::signal(SIGINT, [](int) { g_interrupted = true; });
    std::signal(SIGTERM, [](int) { g_interrupted = true; });

    AppContext ctx;
    ctx.buildScene = [](AppContext& c) { c.root = TalvexFramework::GameMgr::Create(c.setup); };
    std::vector<AppFeature> features = Features();
    CLI::App app{"Morrowfen: a card-battle game"};
    for (auto& f : features)
        if (f.addOptions) f.addOptions(app, ctx);
    CLI11_PARSE(app, argc, argv);

    try {
        Each(features, &AppFeature::beforeWorld, ctx);
        if (ctx.options.headless)
            RunHeadless(ctx, features);
#ifdef __EMSCRIPTEN__
        else
            return RunInBrowser(std::move(ctx), std::move(features));  // the page runs the frames now
#else
        else
            RunRealtime(ctx, features);
#endif
        engine::LogInfo("ran " + std::to_string(ctx.frame) + " frames, " +
                        std::to_string(engine::Time::timeAsDouble()) + " s of game time");
        // Teardown in the reverse order of set-up: the display and sound go before the profile closes.
        for (auto f = features.rbegin(); f != features.rend(); ++f)
            if (f->atExit) f->atExit(ctx);
    } catch (const std::exception& e) {
        engine::LogError(e.what());
        return 1;
    }
    return ctx.exitCode;
}
