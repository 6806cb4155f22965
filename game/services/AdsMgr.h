// Adverts: interstitials between battles and rewarded videos for free rewards.
#pragma once
#include "core/Enums.h"

namespace TalvexFramework {

class GameMgr;

class AdsMgr {
public:
    explicit AdsMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    // Starts the advert network; the root calls it once a network connection appears.
    void InitAds(AdsNetwork /*network*/) {}
};

}  // namespace TalvexFramework
