// The desktop's purchase service: a local store behind the same contract a phone's store fills,
// so the whole purchase flow really runs. Prices and availability come from the product file
// (LocalStoreProducts); a purchase opens the store's own confirmation (LocalStoreOverlay), and
// Buy completes it, Cancel ends it as UserCancelled, and with `failPurchases` Buy fails as
// PaymentDeclined. Each completed purchase gets a transaction id and a receipt kept
// (PurchaseReceipts) until the game acknowledges it; receipts still kept at start are delivered
// again right after initialisation. A receipt of a product the store does not sell, which the game
// leaves pending, is kept aside for a refund instead.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/scene/Object.h"
#include "services/LocalStoreProducts.h"
#include "services/PurchaseReceipts.h"
#include "services/StoreContract.h"

namespace engine {
class Node;
}

namespace TalvexFramework {

class LocalStoreOverlay;

struct LocalStoreSettings {
    // The product file; empty: LocalStoreProducts::DefaultFile(dataFolder).
    std::filesystem::path productFile;
    // Where the product file may be overridden and the receipts are kept (its "storeReceipts"
    // folder); empty: receipts in memory and the shipped product file.
    std::filesystem::path dataFolder;
    // Every Buy fails (tests, a look at the failure path): MORROWFEN_LOCAL_STORE_FAIL=1.
    bool failPurchases = false;

    // The settings of the running game: the folder of the profile when it lives in a file,
    // MORROWFEN_LOCAL_STORE_PRODUCTS for the product file and MORROWFEN_LOCAL_STORE_FAIL.
    static LocalStoreSettings ForGame();
};

class LocalStore final : public IStoreService, public IStoreController, public IExtensionProvider {
public:
    static constexpr const char* kReceiptsFolder = "storeReceipts";

    explicit LocalStore(LocalStoreSettings settings = {});
    ~LocalStore() override;
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // IStoreService
    void Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) override;
    bool IsLocal() const override { return true; }

    // IStoreController
    const StoreProduct* WithID(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    std::vector<StorePurchase> PendingPurchases() const override;

    // The confirmation on screen, if any (tests and screenshots press it).
    LocalStoreOverlay* overlay() const;
    const PurchaseReceipts& receipts() const { return receipts_; }
    LocalStoreSettings& settings() { return settings_; }

private:
    void Buy(const std::string& productId);
    void Deliver(const PurchaseReceipt& receipt);
    std::string NewTransactionId();

    LocalStoreSettings settings_;
    PurchaseReceipts receipts_;
    IStoreListener* listener_ = nullptr;
    std::map<std::string, LocalStoreProduct> products_;
    engine::Weak<engine::Node> overlay_;
    std::mt19937_64 ids_;
    uint64_t sequence_ = 0;
};

}  // namespace TalvexFramework
