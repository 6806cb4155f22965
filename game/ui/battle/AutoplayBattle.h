// The autoplay player: plays one campaign level through the game's own screens with scripted
// input, as a person would. It opens the team screen for the level (as the map's level click does),
// taps "bt_fight", lets the bot tap the HUD's cards (AutoplayHud), pauses with Esc once and
// continues with Space, waits for the result popup, taps "bt_tap_open" and then "bt_home" (or
// "bt_back" after a defeat), and ends a moment after the home screen is back.
//
// Call it after every frame of the game loop with the running root; it answers true when the whole
// loop is over (or could not start: the reason is logged and `AutoplaySummary` says so).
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
    double maxSeconds = 900;   // game seconds before the bot gives up on a battle
    double pauseAt = 6;        // game seconds into the battle at which it pauses once (< 0: never)
    double pauseFor = 1.5;     // real seconds the pause popup stays up
};

// `root` is the running game (null until it exists: nothing happens then).
bool RunAutoplayBattle(TalvexFramework::GameMgr* root, int level);
bool RunAutoplayBattle(TalvexFramework::GameMgr* root, const AutoplayOptions& options);
// One line on how the battle went ("" until it is decided).
const std::string& AutoplaySummary();
// Whether the loop went wrong (no team screen, no battle, no result popup, no way home).
bool AutoplayFailed();

}  // namespace Morrowfen
