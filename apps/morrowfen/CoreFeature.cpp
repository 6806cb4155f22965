// --headless, --frames and --seed: how the game is clocked, how long it runs, and its randomness.
#include <CLI/CLI.hpp>
#include <memory>
#include <random>

#include "AppContext.h"
#include "engine/core/CliNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace morrowfen_app {

// The hooks share one generator through the captured pointer: beforeWorld seeds it and makes it
// the default source, atExit takes it away again. It lives as long as the hooks that hold it.
AppFeature CoreFeature() {
    auto random = std::make_shared<engine::Random>();
    AppFeature f;
    f.addOptions = [](CLI::App& app, AppContext& ctx) {
        app.add_flag("--headless", ctx.options.headless,
                     "No window and no sound: a virtual clock stepped by 1/60 s per frame, as fast as possible");
        app.add_option("--frames", ctx.options.frames, "Stop after this many frames (0: run until quit)")
            ->check(engine::WholeNumber(0, 1000000000));
        // Zero is a valid seed as well as the initial value, so a separate flag records whether
        // the option was given.
        app.add_option("--seed", ctx.options.seed, "Seed of the random source (default: a fresh one, printed)")
            ->each([&ctx](const std::string&) { ctx.options.seedGiven = true; });
    };
    f.beforeWorld = [random](AppContext& ctx) {
        if (!ctx.options.seedGiven) ctx.options.seed = std::random_device{}();
        random->Seed(ctx.options.seed);
        engine::Random::SetDefault(random.get());
        // Logged even when drawn at random, so that a run can be repeated by passing the number to
        // --seed.
        engine::LogInfo("seed " + std::to_string(ctx.options.seed));
    };
    f.atExit = [random](AppContext&) { engine::Random::SetDefault(nullptr); };
    return f;
}

}  // namespace morrowfen_app
