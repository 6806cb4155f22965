// Downloads of remote files (configuration, content).
#pragma once

namespace TalvexFramework {

class GameMgr;

class ServerMgr {
public:
    explicit ServerMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace TalvexFramework
