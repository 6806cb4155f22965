// The remote configuration record (advert switches, interstitial spacing); its defaults always apply.
#pragma once

namespace TalvexFramework {

class GameMgr;

class RemoteConfigMgr {
public:
    explicit RemoteConfigMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    void LoadDefaultConfig() {}
};

}  // namespace TalvexFramework
