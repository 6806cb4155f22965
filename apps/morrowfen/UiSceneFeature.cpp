// `--scene ui:<UIName>`: the game starts as usual on a sample profile in a fresh temporary folder
// (never the player's own), then opens that one screen as the game would show it. A screen that
// cannot be shown ends the run with exit code 1.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <random>
#include <string>

#include "AppContext.h"
#include "core/EnumTraits.h"
#include "core/Enums.h"
#include "engine/core/Log.h"
#include "ui/ScreenPreview.h"

namespace morrowfen_app {

namespace {
constexpr std::string_view kPrefix = "ui:";
}

AppFeature UiSceneFeature() {
    struct State {
        std::optional<UIName> screen;
        bool map = false;  // ui:CampainMap, the campaign map (a scene object, not a screen)
        bool shown = false;
        std::filesystem::path tempProfile;
    };
    auto s = std::make_shared<State>();
    AppFeature f;
    f.beforeWorld = [s](AppContext& ctx) {
        const std::string& scene = ctx.options.scene;
        if (scene.rfind(kPrefix, 0) != 0) return;
        s->map = scene == "ui:CampainMap";
        if (!s->map) s->screen = TryParseEnum<UIName>(std::string_view(scene).substr(kPrefix.size()));
        if (!s->map && !s->screen) throw std::runtime_error("--scene " + scene + ": no such screen");
        if (ctx.options.profileDir.empty()) {
            s->tempProfile = std::filesystem::temp_directory_path() /
                             ("morrowfen-preview-" + std::to_string(std::random_device{}()));
            ctx.options.profileDir = s->tempProfile.string();
        }
    };
    f.afterFrame = [s](AppContext& ctx) {
        if ((!s->screen && !s->map) || s->shown || !ctx.root || ctx.root->ReportLoadAsyncDone() != 0) return;
        s->shown = true;
        TalvexFramework::SeedSampleProfile();
        if (!(s->map ? TalvexFramework::PreviewCampainMap() : TalvexFramework::PreviewScreen(*s->screen))) {
            ctx.exitCode = 1;
            ctx.quit = true;
            return;
        }
        engine::LogInfo("scene: showing " + (s->map ? std::string("CampainMap") : std::string(EnumName(*s->screen))));
    };
    f.atExit = [s](AppContext&) {
        std::error_code ec;
        if (!s->tempProfile.empty()) std::filesystem::remove_all(s->tempProfile, ec);
    };
    return f;
}

}  // namespace morrowfen_app
