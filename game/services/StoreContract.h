// The contract between the game and an app-store purchase service: what a phone's store SDK fills
// on a phone and the local store (LocalStore) fills on the desktop. Consumable products are
// registered by id; the service reports initialisation, offers each product's availability and
// localised price, starts purchases, reports completed and failed ones, and keeps every completed
// purchase pending until the game acknowledges it (ConfirmPendingPurchase). A purchase still
// pending when the game starts is delivered again right after initialisation.
#pragma once
#include <string>
#include <vector>


namespace TalvexFramework {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// What the listener answers for a completed purchase: Complete lets the store acknowledge (consume)
// it; Pending keeps it in the store, to be delivered again.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ReasonName(InitializationFailureReason r);
const char* ReasonName(PurchaseFailureReason r);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct StoreProduct {
    std::string id;                    // the store's product id
    std::string localizedPriceString;  // as the store shows it ("$0.99", "0,99 €")
    bool availableToPurchase = false;
};

// One completed purchase: its transaction id, the product bought and the store's receipt text.
struct StorePurchase {
    std::string transactionId;
    std::string productId;
    std::string receipt;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The registered product of that id, or null.
    virtual const StoreProduct* WithID(const std::string& productId) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Acknowledges (consumes) a purchase the listener answered Pending before.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
    // Completed purchases not acknowledged yet.
    virtual std::vector<StorePurchase> PendingPurchases() const = 0;
};

// Platform extras (restore on one store, deferred purchases on another); the desktop has none.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
    // A completed purchase; the store acknowledges it only when the answer is Complete.
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
};

// The purchase service itself: initialised once with the products and the listener it reports to.
class IStoreService {
public:
    virtual ~IStoreService() = default;
    virtual void Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) = 0;
    // True when every purchase stays on this device (no network is needed to use it).
    virtual bool IsLocal() const = 0;
};

}  // namespace TalvexFramework
