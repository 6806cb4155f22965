// The browser build's frame loop. The page cannot run a loop of its own: the browser calls one
// frame at every display refresh (emscripten_set_main_loop over requestAnimationFrame), and main
// returns at once. The frame is the desktop's: the same routines on the system clock, and the
// same pacing (the game's target rate capped by the display, the slow rate in the background),
// by letting refreshes pass until the window's pacer says the next frame is due.
//
// Around the frames: the window follows the browser's size and orientation, the game pauses and
// saves when the page is hidden or closed, and the profile folder is copied to the browser's
// persistent storage after the frames that committed to it (engine/platform/web/StorageSync.h).
// The page reads how the run goes from Module.morrowfen (web/pre.js).
#pragma once
#include <vector>

#include "AppContext.h"

namespace morrowfen_app {

// Takes over the run and returns main's exit code (0: the page keeps running the frames).
int RunInBrowser(AppContext ctx, std::vector<AppFeature> features);

}  // namespace morrowfen_app
