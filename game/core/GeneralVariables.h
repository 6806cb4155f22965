// A plain holder the root creates first, for values shared by the whole game; nothing reads it yet.
#pragma once

namespace TalvexFramework {

class GameMgr;

class GeneralVariables {
public:
    explicit GeneralVariables(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace TalvexFramework
