// Switches the one running scene between the home state and the battle state: re-poses the single
// camera, swaps the screen layers and the music, turns the home and battle objects on and off. Both
// switches can be called repeatedly and always leave the same state.
#pragma once

namespace TalvexFramework {

class GameMgr;

class SceneMgr {
public:
    explicit SceneMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    void LoadSceneHome();
    void LoadGameplay();
    // The battle camera's orthographic size for the current screen: the visible width stays about
    // 24.8 world units whatever the screen's shape.
    static float GameplayOrthographicSize(float screenWidth, float screenHeight);

    // The screen changed shape: the world size is computed anew and a battle camera reframed.
    void OnScreenChanged();

    // The home and battle objects of the scene, made from their templates the first time (the
    // battlefield inactive). Start-up makes them under the loading cover, so that the battlefield's
    // art can be rasterised there.
    void EnsureSceneObjects();
};

}  // namespace TalvexFramework
