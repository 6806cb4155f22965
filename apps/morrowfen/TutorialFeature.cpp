// `--autoplay-tutorial`: the first run played by the scripted first-run player, from the profile
// given (a fresh one shows the tutorial): it follows the hand through every step and the run ends
// once the second level's battle has begun. With `--screenshot-dir` each step is written as
// <step number>_<step>.png when its highlight has settled. `--lose-tutorial-battle` has the bot
// play nothing in the tutorial battle. A run that gets stuck ends with exit code 1.
#include <CLI/CLI.hpp>
#include <memory>

#include "AppContext.h"
#include "ui/tutorial/AutoplayTutorial.h"

namespace morrowfen_app {

AppFeature TutorialFeature() {
    struct State {
        bool autoplay = false;
        bool lose = false;
        bool done = false;
        std::unique_ptr<Morrowfen::TutorialAutoplay> player;
    };
    auto s = std::make_shared<State>();
    AppFeature f;
    f.addOptions = [s](CLI::App& app, AppContext&) {
        auto* autoplay = app.add_flag("--autoplay-tutorial", s->autoplay,
                                      "The scripted first-run player follows the tutorial to the second level's battle");
        app.add_flag("--lose-tutorial-battle", s->lose, "With --autoplay-tutorial: play nothing in the tutorial battle")
            ->needs(autoplay);
    };
    f.afterFrame = [s](AppContext& ctx) {
        if (!s->autoplay || s->done) return;
        if (!s->player) {
            Morrowfen::TutorialAutoplayOptions o;
            o.playBattle = !s->lose;
            if (ctx.screenshot) o.onStep = ctx.screenshot;
            s->player = std::make_unique<Morrowfen::TutorialAutoplay>(o);
        }
        if (s->player->Update(ctx.root)) {
            ctx.quit = true;
            s->done = true;
            if (s->player->failed()) ctx.exitCode = 1;
        }
        // Its scripted input belongs to the world: it goes on the last frame, while the world is there.
        if (ctx.quit || (ctx.options.frames > 0 && ctx.frame >= ctx.options.frames)) s->player.reset();
    };
    return f;
}

}  // namespace morrowfen_app
