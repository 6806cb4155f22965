// Store purchases of the consumable packs.
#pragma once

namespace TalvexFramework {

class GameMgr;

class IAPMgr {
public:
    explicit IAPMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    bool IsInitialized() const { return false; }
    // Starts the purchase service once; the root calls it when a network connection appears.
    void InitPurchase() {}
};

}  // namespace TalvexFramework
