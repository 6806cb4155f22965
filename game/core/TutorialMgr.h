// The first-run tutorial's manager: it only keeps the root; the steps live in the tutorial screen.
#pragma once

namespace TalvexFramework {

class GameMgr;

class TutorialMgr {
public:
    explicit TutorialMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace TalvexFramework
