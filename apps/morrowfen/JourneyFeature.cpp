// `--journey`: the bot plays an evening through the home screens, from a fresh profile without the
// tutorial (in a temporary folder unless --profile-dir names one): level 1 from the map, a card
// upgraded, team 2 built by dragging, level 2 with it. The run ends when the journey is over; a
// journey that goes wrong ends it with exit code 1.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "AppContext.h"
#include "persistence/PrefsMgr.h"
#include "ui/home/AutoplayHome.h"

namespace morrowfen_app {

AppFeature JourneyFeature() {
    struct State {
        bool on = false;
        std::filesystem::path tempProfile;
    };
    auto s = std::make_shared<State>();
    AppFeature f;
    f.addOptions = [s](CLI::App& app, AppContext&) {
        app.add_flag("--journey", s->on, "The bot plays level 1, upgrades a card, builds team 2 and plays level 2 with it");
    };
    f.beforeWorld = [s](AppContext& ctx) {
        if (!s->on || !ctx.options.profileDir.empty()) return;
        s->tempProfile = std::filesystem::temp_directory_path() / ("morrowfen-journey-" + std::to_string(std::random_device{}()));
        ctx.options.profileDir = s->tempProfile.string();
    };
    // Before the home state is entered: a first run whose player skips the tutorial.
    f.afterStart = [s](AppContext&) {
        if (s->on) TalvexFramework::PrefsMgr::SetIsRunTutorial(false);
    };
    f.afterFrame = [s](AppContext& ctx) {
        if (!s->on || !Morrowfen::RunAutoplayHome(ctx.root)) return;
        ctx.quit = true;  // the journey logs its own outcome
        if (Morrowfen::AutoplayHomeFailed()) ctx.exitCode = 1;
    };
    f.atExit = [s](AppContext&) {
        std::error_code ec;
        if (!s->tempProfile.empty()) std::filesystem::remove_all(s->tempProfile, ec);
    };
    return f;
}

}  // namespace morrowfen_app
