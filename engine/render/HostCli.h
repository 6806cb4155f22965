// Command-line options of a windowed or headless run, for apps that parse with CLI11 (header only;
// the app links CLI11): --headless, --width, --height, --fullscreen, --screenshot-dir,
// --screenshot-every, --screenshot-at-exit, --frame-report.
#pragma once
#include <CLI/CLI.hpp>
#include <string>

#include "engine/core/CliNumbers.h"
#include "engine/render/GameHost.h"

namespace engine {

inline void AddHostOptions(CLI::App& app, HostOptions& o, bool withHeadless = true) {
    if (withHeadless)
        app.add_flag("--headless", o.headless, "No display and no sound card: SDL offscreen video, software rendering");
    app.add_option("--width", o.width, "Window width in pixels (headless: the screenshot width)")->check(CLI::Range(160, 8192));
    app.add_option("--height", o.height, "Window height in pixels (headless: the screenshot height)")->check(CLI::Range(120, 8192));
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 or Alt+Enter toggles)");
    app.add_option("--screenshot-dir", o.screenshotDir, "Folder for PNG screenshots of what the player sees");
    // At most one screenshot a frame (1/60 s), and at least one a day of game time.
    app.add_option("--screenshot-every", o.screenshotEvery, "Write a screenshot every SECONDS of game time")
        ->check(FiniteNumber(1.0 / 60.0, 86400.0, /*orZero=*/true));
    app.add_flag("--screenshot-at-exit", o.screenshotAtExit, "Write exit.png of the last frame when the run ends");
    app.add_flag("--frame-report", o.frameReport,
                 "At the end, log frame times (median, 95th and 99th percentile, worst) and draw calls per frame");
}

}  // namespace engine
