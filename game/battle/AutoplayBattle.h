// A campaign battle in the running game played by the bot on the player's side: the battle the
// player would get on tapping campaign level `level`, before the battle screens exist. Call it
// after every frame of the game loop; it starts once the root has finished loading and answers
// true when the battle is over and its result has had a few seconds on screen.
//
//   afterFrame = [level](AppContext& ctx) { if (Morrowfen::RunAutoplayBattle(level)) ctx.quit = true; };
#pragma once
#include <string>

namespace Morrowfen {

struct AutoplayOptions {
    int level = 0;             // campaign level index (0 = level 1 on screen)
    double lingerSeconds = 4;  // after the end: the result popup comes 3 s after the fall
    double maxSeconds = 900;   // game seconds before the bot gives up
};

bool RunAutoplayBattle(int level);
bool RunAutoplayBattle(const AutoplayOptions& options);
// One line on how the battle went ("" until it is over).
const std::string& AutoplaySummary();

}  // namespace Morrowfen
