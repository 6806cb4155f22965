/*
 * Takes a purchase from request to acknowledgement against a product table that Initialize loads.
 * InitiatePurchase opens an overlay; its buy callback runs Buy, which stores a receipt and passes
 * it to Deliver, and the listener's result decides whether that receipt is removed, set aside for
 * a refund or left pending. Receipts left from earlier runs go through the same Deliver step at
 * the end of Initialize. The overlay is held by a weak reference to its node, because it destroys
 * itself after an answer.
 */
#include "services/LocalStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Node.h"
#include "services/LocalStoreOverlay.h"

namespace TalvexFramework {

namespace {

void Info(const std::string& line) { engine::LogInfo("local store: " + line); }

// UTC with milliseconds, so that receipts sort in the order they were made.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    // Zero-padded fields of fixed width make text order equal time order: 7 ms is written .007 and
    // sorts before .010, whereas an unpadded .7 would sort after .10.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

}  // namespace

LocalStoreSettings LocalStoreSettings::ForGame() {
    LocalStoreSettings s;
    s.dataFolder = engine::SettingsStore::Default().Path().parent_path();
    // A variable that is set but empty counts as unset, here and for the failure switch below.
    if (const char* file = std::getenv("MORROWFEN_LOCAL_STORE_PRODUCTS"); file && *file) s.productFile = file;
    if (const char* fail = std::getenv("MORROWFEN_LOCAL_STORE_FAIL"); fail && *fail) {
        const std::string v = fail;
        if (v == "1") s.failPurchases = true;
        else if (v != "0") engine::LogWarning("local store: MORROWFEN_LOCAL_STORE_FAIL=" + v + " is neither 0 nor 1; purchases succeed");
    }
    return s;
}

// settings_ is declared before receipts_, so it is already filled when receipts_ reads it. The
// empty check matters because an empty path joined with the folder name would become a relative
// path in the working directory.
LocalStore::LocalStore(LocalStoreSettings settings)
    : settings_(std::move(settings)),
      receipts_(settings_.dataFolder.empty() ? std::filesystem::path() : settings_.dataFolder / kReceiptsFolder),
      ids_(std::random_device{}()) {}

// The overlay's callbacks capture this store, so an overlay that outlives it must drop them; its
// buttons then still close it but call nothing.
LocalStore::~LocalStore() {
    if (LocalStoreOverlay* open = overlay()) open->Detach();
}

// The listener is kept as a plain pointer and must outlive its use here. It is set before loading,
// so after a failed first call InitiatePurchase still answers, with ProductUnavailable from the
// empty table.
void LocalStore::Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) {
    listener_ = &listener;
    const std::optional<std::filesystem::path> file =
        settings_.productFile.empty() ? LocalStoreProducts::DefaultFile(settings_.dataFolder) : settings_.productFile;
    std::string error;
    std::optional<std::map<std::string, LocalStoreProduct>> loaded;
    if (!file) error = std::string("no product file (") + LocalStoreProducts::kFileName + ")";
    else loaded = LocalStoreProducts::Load(*file, products, &error);
    if (!loaded) {
        engine::LogError("local store: " + error);
        listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, error);
        return;
    }
    products_ = std::move(*loaded);
    Info("ready with " + std::to_string(products_.size()) + " products from " + file->string());
    // The table is in place before this call, so the listener can already use WithID or
    // InitiatePurchase from inside it.
    listener.OnInitialized(this, this);
    // Purchases paid for in an earlier run and never acknowledged: delivered again, oldest first.
    for (const PurchaseReceipt& r : receipts_.All()) {
        Info("delivering again the unacknowledged purchase " + r.id + " of " + r.product);
        Deliver(r);
    }
}

// The result points into products_, so it must not be kept across another Initialize, which
// replaces the map. An unknown id gives null.
const StoreProduct* LocalStore::WithID(const std::string& productId) const {
    const auto it = products_.find(productId);
    return it == products_.end() ? nullptr : &it->second.product;
}

void LocalStore::InitiatePurchase(const std::string& productId) {
    if (!listener_) return;
    const auto it = products_.find(productId);
    if (it == products_.end() || !it->second.product.availableToPurchase) {
        // An unknown id has no table entry, so a stand-alone product with that id, no price and no
        // availability tells the listener which request failed.
        listener_->OnPurchaseFailed(it == products_.end() ? StoreProduct{productId, "", false} : it->second.product,
                                    PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // An answered overlay can still be on screen while it closes; it does not block the next
    // purchase.
    if (const LocalStoreOverlay* open = overlay(); open && !open->answered()) {
        listener_->OnPurchaseFailed(it->second.product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // Copied so that the cancel callback does not depend on the table entry; the buy callback
    // carries just the id and looks it up again.
    const StoreProduct product = it->second.product;
    overlay_ = LocalStoreOverlay::Open(
                   it->second, [this, productId] { Buy(productId); },
                   [this, product] {
                       Info("purchase of " + product.id + " cancelled");
                       if (listener_) listener_->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
                   })
                   ->node();
}

void LocalStore::Buy(const std::string& productId) {
    // at() throws for an unknown id; InitiatePurchase has found the id before an overlay can lead
    // here.
    const StoreProduct product = products_.at(productId).product;
    // Read at the moment of the answer, so a change made through settings() while the overlay is
    // open still counts.
    if (settings_.failPurchases) {
        Info("purchase of " + productId + " declined (failing purchases is set)");
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
        return;
    }
    // The receipt is kept before the game hears of the purchase: from here on it is paid for and
    // is delivered until the game acknowledges it.
    const PurchaseReceipt receipt{NewTransactionId(), productId, UtcNow()};
    if (!receipts_.Add(receipt)) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::Unknown);
        return;
    }
    Info("purchase " + receipt.id + " of " + productId + " completed");
    Deliver(receipt);
}

// Complete removes the receipt even if the table lacks the product. Any other result leaves a
// known product's receipt for the next Initialize. The table also holds registered products that
// the file does not list, so being unavailable alone does not send a receipt to the refund branch.
void LocalStore::Deliver(const PurchaseReceipt& receipt) {
    if (!listener_) return;
    const PurchaseProcessingResult result = listener_->ProcessPurchase({receipt.id, receipt.product, receipt.ToJson()});
    if (result == PurchaseProcessingResult::Complete) {
        ConfirmPendingPurchase(receipt.id);
    } else if (!products_.contains(receipt.product) && receipts_.SetAsideForRefund(receipt.id)) {
        // Not a product this store sells: nothing can ever grant it, so it is owed back rather
        // than delivered again at every start.
        engine::LogWarning("local store: purchase " + receipt.id + " of '" + receipt.product +
                           "' is no product of the store; kept for a refund");
    }
}

// Reached from Deliver when the listener completes at once, and through IStoreController when the
// game acknowledges a pending purchase later.
void LocalStore::ConfirmPendingPurchase(const std::string& transactionId) {
    if (receipts_.Remove(transactionId)) Info("purchase " + transactionId + " acknowledged");
}

std::vector<StorePurchase> LocalStore::PendingPurchases() const {
    std::vector<StorePurchase> out;
    for (const PurchaseReceipt& r : receipts_.All()) out.push_back({r.id, r.product, r.ToJson()});
    return out;
}

LocalStoreOverlay* LocalStore::overlay() const {
    engine::Node* n = overlay_.Get();
    return n ? n->GetComponent<LocalStoreOverlay>() : nullptr;
}

// Joins the time, 48 random bits and a counter. The counter separates ids made by one store within
// the same millisecond, while time and random bits separate runs, since it restarts at 1. The
// longest result is 3 + 16 + 1 + 12 + 1 + 20 = 53 characters, which fits the buffer.
std::string LocalStore::NewTransactionId() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char buf[64];
    std::snprintf(buf, sizeof buf, "LS-%llx-%llx-%llu", static_cast<unsigned long long>(ms),
                  static_cast<unsigned long long>(ids_() & 0xffffffffffffull), static_cast<unsigned long long>(++sequence_));
    return buf;
}

}  // namespace TalvexFramework
