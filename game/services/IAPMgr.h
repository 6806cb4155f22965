// Store purchases of the consumable packs: four gem packs and three special packs, bought for real
// money through the purchase service behind StoreContract (the local store on the desktop). It
// registers the packs, shows their prices, starts purchases and, when the store reports one
// completed, grants the pack from the shop table and reveals it in PopupClaimReward.
//
// A completed purchase is granted, recorded under its transaction id ("iapTx_<id>", holding the
// product id) and committed to the profile before the store is told it is complete, so a crash at
// any point grants it exactly once: a purchase the store delivers again finds its record and is
// acknowledged without a second grant. A product that is no pack is logged and left pending.
//
//   iap.SetLocalizePrice(txt_price, pack.price);   // "------" until the store is ready
//   iap.BuyProductID(pack.price);                  // "com.morrowfen.packgem1"
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "data/DataRecords.h"
#include "engine/time/Routine.h"
#include "services/StoreContract.h"

namespace engine {
class Text;
}

namespace TalvexFramework {

class GameMgr;

class IAPMgr final : public IStoreListener {
public:
    // The key of a granted transaction's record.
    static std::string TransactionKey(const std::string& transactionId) { return "iapTx_" + transactionId; }

    // The root's store manager; its purchase service is the one installed with SetStoreService,
    // else a local store over the profile's folder.
    explicit IAPMgr(GameMgr* gameMgr);
    // A manager on its own (tests, tools): this service, reveals only where `gameMgr` allows.
    IAPMgr(GameMgr* gameMgr, IStoreService& service);
    ~IAPMgr() override;
    IAPMgr(const IAPMgr&) = delete;
    IAPMgr& operator=(const IAPMgr&) = delete;

    GameMgr* gameMgr;

    // The purchase service later root managers use; nullptr goes back to the local store.
    static void SetStoreService(IStoreService* service);

    // True once the store reported it is ready (its controller and extensions are kept).
    bool IsInitialized() const { return storeController != nullptr && extensionProvider != nullptr; }
    // Starts the purchase service once; the root calls it when a network connection appears.
    void InitPurchase();
    // Registers every pack with the store and starts its initialisation, unless it was started.
    void InitializePurchasing();
    // Starts the purchase of a store product. Ignored while another purchase is open.
    void BuyProductID(const std::string& productId);
    // Writes the store's localised price of `productId` into `text`; left unchanged until the store
    // is ready or when the product is not for sale.
    void SetLocalizePrice(engine::Text* text, const std::string& productId);
    // The same for an element that reads markup: the price string's own tags are stripped first,
    // so a store's price can never restyle the screen.
    void SetLocalizePriceRich(engine::Text* text, const std::string& productId);

    // Whether the purchase service keeps everything on this device (no network needed).
    bool IsStoreLocal() const;
    bool IsPurchaseOpen() const { return purchaseOpen_.has_value(); }
    IStoreService& store() { return *service_; }

    // IStoreListener
    void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) override;
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) override;

    // The pack of a store product id, if any.
    static std::optional<IAPPackName> PackOfProduct(std::string_view productId);
    // Text without its markup tags ("<b>$0.99</b>" -> "$0.99").
    static std::string StripRichText(std::string_view text);

    IStoreController* storeController = nullptr;
    IExtensionProvider* extensionProvider = nullptr;

private:
    // What a granted pack shows: a gem pack's single view, or a special pack's cards.
    struct Reveal {
        std::optional<DataPackShop> pack;
        SpriteName sprite = SpriteName::PackGem2;
        std::vector<std::pair<RewardKey, int>> cards;
    };
    Reveal GrantPack(IAPPackName pack);
    void ShowOrQueue(Reveal reveal);
    bool CanRevealNow() const;
    void RevealNow(const Reveal& reveal);
    engine::Routine ieRevealOnReturnHome();

    std::unique_ptr<IStoreService> ownService_;
    IStoreService* service_ = nullptr;
    bool initStarted_ = false;
    std::optional<std::string> purchaseOpen_;
    std::deque<Reveal> reveals_;
    engine::RoutineHandle revealRoutine_;
};

}  // namespace TalvexFramework
