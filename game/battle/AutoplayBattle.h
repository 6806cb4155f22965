// A campaign battle in the running game played by the bot on the player's side: the battle the
// player would get on tapping campaign level `level`, before the battle screens exist. Call it
// after every frame of the game loop; it starts once the root has finished loading and answers
// true when the battle is over and its result has had a few seconds on screen.
//
//   afterFrame = [level](AppContext& ctx) { if (Morrowfen::RunAutoplayBattle(ctx.root, level)) ctx.quit = true; };
#pragma once
#include <string>

namespace TalvexFramework {
class GameMgr;
}

namespace Morrowfen {

struct AutoplayOptions {
    int level = 0;             // campaign level index (0 = level 1 on screen)
    double lingerSeconds = 4;  // after the end: the result popup comes 3 s after the fall
    double maxSeconds = 900;   // game seconds before the bot gives up
};

// `root` is the running game (null until it exists: nothing happens then).
bool RunAutoplayBattle(TalvexFramework::GameMgr* root, int level);
bool RunAutoplayBattle(TalvexFramework::GameMgr* root, const AutoplayOptions& options);
// One line on how the battle went ("" until it is over).
const std::string& AutoplaySummary();

}  // namespace Morrowfen
