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
        std::unique_ptr<engine::GameHost> host;
    };
    auto s = std::make_shared<State>();
    AppFeature f;
    f.addOptions = [s](CLI::App& app, AppContext& ctx) {
        engine::AddHostOptions(app, s->options, /*withHeadless=*/false);
        app.add_option("--scene", ctx.options.scene,
                       "What to show: the game, the engine's widget gallery, or one screen (ui:<UIName>)")
            ->check(CLI::Validator(
                [](const std::string& v) {
                    return v == "game" || v == "gallery" || v.rfind("ui:", 0) == 0 ? "" : "game, gallery or ui:<UIName>";
                },
                "game|gallery|ui:<UIName>"));
    };
    f.worldReady = [s](AppContext& ctx) {
        s->options.headless = ctx.options.headless;
        s->options.title = "Morrowfen";
        const bool wantsPixels = !s->options.screenshotDir.empty() || s->options.frameReport || ctx.options.scene == "gallery";
        if (ctx.options.headless && !wantsPixels) return;
        s->host = std::make_unique<engine::GameHost>(s->options);
        s->host->Attach(*ctx.world);
        ctx.host = s->host.get();
        ctx.pacedElsewhere = !ctx.options.headless;
        if (!s->options.screenshotDir.empty())
            ctx.screenshot = [s](const std::string& name) {
                if (s->host) s->host->RequestScreenshot(s->options.screenshotDir / (name + ".png"));
            };
        if (ctx.options.scene == "gallery") ctx.buildScene = [](AppContext& c) { engine::BuildGallery(*c.world); };
    };
    f.afterFrame = [s](AppContext& ctx) {
        if (s->host && s->host->quitRequested()) ctx.quit = true;
    };
    f.atExit = [s](AppContext& ctx) {
        if (s->host) s->host->Finish();
        ctx.host = nullptr;
        s->host.reset();
    };
    return f;
}

}  // namespace morrowfen_app
