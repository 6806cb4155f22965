// The display: a window (or SDL's offscreen video when headless) that shows the world, takes the
// player's input and writes screenshots. A headless run without screenshots needs no display at all
// and stays on the null renderer. `--scene gallery` shows the engine's widget gallery instead of the
// game.
#include <CLI/CLI.hpp>
#include <memory>

#include "AppContext.h"
#include "engine/render/GameHost.h"
#include "engine/render/HostCli.h"
#include "engine/gallery/Gallery.h"

namespace morrowfen_app {

AppFeature DisplayFeature() {
    struct State {
        engine::HostOptions options;
        std::string scene = "game";
        std::unique_ptr<engine::GameHost> host;
    };
    auto s = std::make_shared<State>();
    AppFeature f;
    f.addOptions = [s](CLI::App& app, AppContext&) {
        engine::AddHostOptions(app, s->options, /*withHeadless=*/false);
        app.add_option("--scene", s->scene, "What to show: the game, or the engine's widget gallery")
            ->check(CLI::IsMember({"game", "gallery"}));
    };
    f.worldReady = [s](AppContext& ctx) {
        s->options.headless = ctx.options.headless;
        s->options.title = "Morrowfen";
        const bool wantsPixels = !s->options.screenshotDir.empty() || s->scene == "gallery";
        if (ctx.options.headless && !wantsPixels) return;
        s->host = std::make_unique<engine::GameHost>(s->options);
        s->host->Attach(*ctx.world);
        ctx.pacedElsewhere = !ctx.options.headless;
        if (s->scene == "gallery") ctx.buildScene = [](AppContext& c) { engine::BuildGallery(*c.world); };
    };
    f.afterFrame = [s](AppContext& ctx) {
        if (s->host && s->host->quitRequested()) ctx.quit = true;
    };
    f.atExit = [s](AppContext&) {
        if (s->host) s->host->Finish();
        s->host.reset();
    };
    return f;
}

}  // namespace morrowfen_app
