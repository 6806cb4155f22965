// Store purchases of the consumable packs.
#pragma once
#include <string>

namespace engine {
class Text;
}

namespace TalvexFramework {

class GameMgr;

class IAPMgr {
public:
    explicit IAPMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    bool IsInitialized() const { return false; }
    // Starts the purchase service once; the root calls it when a network connection appears.
    void InitPurchase() {}
    // Starts the purchase of a store product (placeholder until the store lands: refused).
    void BuyProductID(const std::string& productId) { (void)productId; }
    // Writes the store's localised price of `productId` into `text`; left unchanged until the store
    // is ready.
    void SetLocalizePrice(engine::Text* text, const std::string& productId) { (void)text, (void)productId; }
};

}  // namespace TalvexFramework
