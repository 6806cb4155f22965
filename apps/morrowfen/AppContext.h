// What the app's command-line features share: the parsed options, and the world and root while the
// game runs. A feature adds its options and hooks into start, frames and exit (AppFeature).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/GameMgr.h"

namespace CLI {
class App;
}
namespace engine {
class GameHost;
class VirtualClock;
class World;
}  // namespace engine

namespace morrowfen_app {

struct AppOptions {
    bool headless = false;
    long frames = 0;  // 0: until the player quits
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string profileDir;
    std::string scene = "game";  // --scene: game, gallery or ui:<UIName>
};

struct AppContext {
    AppOptions options;
    TalvexFramework::GameMgrSetup setup;  // features may hand the root a screen or camera
    engine::World* world = nullptr;
    engine::VirtualClock* virtualClock = nullptr;  // headless runs only
    TalvexFramework::GameMgr* root = nullptr;
    engine::GameHost* host = nullptr;  // the window, when there is one
    long frame = 0;
    bool quit = false;  // a feature asks the loop to end after this frame
    bool pacedElsewhere = false;  // a feature (the window) sleeps to the frame rate itself
    int exitCode = 0;
    // Writes the next frame presented as DIR/<name>.png, when screenshots go to a folder (the display
    // sets it); empty otherwise.
    std::function<void(const std::string& name)> screenshot;
    // What is built once the world exists; the game root unless a feature brings another scene.
    std::function<void(AppContext&)> buildScene;
};

// One feature of the command line. Every hook may be empty.
struct AppFeature {
    std::function<void(CLI::App&, AppContext&)> addOptions;
    std::function<void(AppContext&)> beforeWorld;  // after parsing: settings, data folder
    std::function<void(AppContext&)> worldReady;   // the world exists, the scene not yet
    std::function<void(AppContext&)> afterStart;   // the scene exists
    std::function<void(AppContext&)> afterFrame;
    std::function<void(AppContext&)> atExit;
};

// The features of this build, in the order their hooks run.
AppFeature CoreFeature();
AppFeature ProfileFeature();
AppFeature AudioFeature();
AppFeature DisplayFeature();
AppFeature BattleFeature();
AppFeature UiSceneFeature();
AppFeature ServicesFeature();
AppFeature JourneyFeature();
AppFeature TutorialFeature();

}  // namespace morrowfen_app
