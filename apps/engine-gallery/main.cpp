// engine-gallery: the widget gallery scene, windowed or headless, with screenshots.
//   engine-gallery --headless --frames 90 --screenshot-dir shots --screenshot-at-exit
#include <CLI/CLI.hpp>
#include <exception>
#include <string>

#include "engine/core/CliNumbers.h"
#include "engine/core/Log.h"
#include "engine/render/GameHost.h"
#include "engine/render/HostCli.h"
#include "engine/gallery/Gallery.h"

// Puts the gallery into the world the host owns, runs it for the requested frames and logs how
// many ran and on which renderer. Bad options and --help leave through CLI11_PARSE, before the
// host exists; an exception from the host or the scene is logged and gives exit code 1.
int main(int argc, char** argv) {
    engine::HostOptions options;
    options.title = "Morrowfen widget gallery";
    long frames = 0;
    CLI::App app{"The engine's widget gallery"};
    engine::AddHostOptions(app, options);
    app.add_option("--frames", frames, "Stop after this many frames (0: until the window closes)")->check(engine::WholeNumber(0, 1000000000));
    CLI11_PARSE(app, argc, argv);
    // Headless there is no window to close, so 0 would set no end; 60 frames stand in, even when 0
    // was typed.
    if (options.headless && frames == 0) frames = 60;
    try {
        engine::GameHost host(options);
        engine::World& world = host.OwnWorld();
        engine::BuildGallery(world);
        const long ran = host.RunFrames(frames);
        host.Finish();
        engine::LogInfo("gallery: " + std::to_string(ran) + " frames on " + host.rendererName());
    } catch (const std::exception& e) {
        engine::LogError(e.what());
        return 1;
    }
    return 0;
}
