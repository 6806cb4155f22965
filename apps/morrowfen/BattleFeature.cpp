// `--battle L`: the game starts as usual, then shows the team screen for campaign level L as a tap
// on that level of the map would, and the player plays on from there. With `--autoplay` the bot
// plays level L through the screens (team screen, HUD, a pause, the result popup, home) and the run
// ends once it is home; a loop that goes wrong ends the run with exit code 1.
#include <CLI/CLI.hpp>
#include <memory>

#include "AppContext.h"
#include "ui/battle/AutoplayBattle.h"
#include "engine/core/CliNumbers.h"
#include "engine/core/Log.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/tutorial/TutorialSteps.h"

namespace morrowfen_app {

AppFeature BattleFeature() {
    struct State {
        int level = -1;
        bool autoplay = false;
        bool shown = false;
        bool tutorialEnded = false;
    };
    auto s = std::make_shared<State>();
    AppFeature f;
    f.addOptions = [s](CLI::App& app, AppContext&) {
        auto* battle = app.add_option("--battle", s->level, "Open campaign level L (0 is level 1 on screen)")
                           ->check(engine::WholeNumber(0, 1000000));
        app.add_flag("--autoplay", s->autoplay, "The bot plays the player's side")->needs(battle);
    };
    f.afterFrame = [s](AppContext& ctx) {
        if (s->level < 0) return;
        // The level chosen here is played instead of a first start's tutorial (which has a player
        // of its own, --autoplay-tutorial).
        if (!s->tutorialEnded && ctx.root && ctx.root->ReportLoadAsyncDone() == 0) {
            s->tutorialEnded = true;
            Morrowfen::TutorialSteps::EndTutorial();
        }
        if (s->autoplay) {
            if (!Morrowfen::RunAutoplayBattle(ctx.root, s->level)) return;
            ctx.quit = true;  // the loop logs its own outcome
            if (Morrowfen::AutoplayFailed()) ctx.exitCode = 1;
            return;
        }
        if (s->shown || !ctx.root || ctx.root->ReportLoadAsyncDone() != 0) return;
        s->shown = true;
        if (!Morrowfen::UIEnterBattle::ShowForCampainLevel(s->level)) {
            ctx.exitCode = 2;
            ctx.quit = true;
        }
    };
    return f;
}

}  // namespace morrowfen_app
