// Switches the one running scene between the home state and the battle state.
#pragma once

namespace TalvexFramework {

class GameMgr;

class SceneMgr {
public:
    explicit SceneMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    void LoadSceneHome();
    void LoadGameplay();
};

}  // namespace TalvexFramework
