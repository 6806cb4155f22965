// The local store's book of completed purchases not yet acknowledged: one receipt each, kept until
// the game acknowledges the purchase, so that a purchase paid for is never lost to a crash. In a
// folder, each receipt is its own small JSON file ({"id": ..., "product": ..., "time": ...}) written
// whole or not at all (a temporary file, flushed, then renamed); without a folder the book lives in
// memory (tests, a profile kept in memory).
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TalvexFramework {

struct PurchaseReceipt {
    static constexpr std::size_t kMaxBytes = 4096;  // a receipt file larger than this is refused

    std::string id;       // the transaction id: [A-Za-z0-9-]{1,64}
    std::string product;  // the store product id
    std::string time;     // UTC, "2026-03-14T10:00:00Z"

    std::string ToJson() const;
    // A receipt exactly as ToJson writes it (an object of three strings, a valid id, nothing
    // else); nullopt and `error` set otherwise.
    static std::optional<PurchaseReceipt> Parse(std::string_view text, std::string* error = nullptr);
    bool operator==(const PurchaseReceipt&) const = default;
};

bool IsValidTransactionId(std::string_view id);

class PurchaseReceipts {
public:
    // Receipts in `folder` (created when missing); an empty path keeps them in memory.
    explicit PurchaseReceipts(std::filesystem::path folder = {});

    // Keeps a receipt; true once it is safely stored (on disk: flushed and renamed into place).
    bool Add(const PurchaseReceipt& receipt);
    // Forgets an acknowledged purchase; false when it could not be removed (it stays pending).
    bool Remove(const std::string& id);
    bool Contains(const std::string& id) const;
    // Takes a receipt out of delivery without forgetting it: on disk it is kept as
    // "<id>.json.refundable" (a purchase the store owes back), in memory it is dropped.
    bool SetAsideForRefund(const std::string& id);
    // Every receipt kept, oldest first. A file that is no valid receipt is logged and set aside
    // under "<name>.rejected", never delivered.
    std::vector<PurchaseReceipt> All() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path FileOf(const std::string& id) const;

    std::filesystem::path folder_;
    std::map<std::string, PurchaseReceipt> memory_;
};

}  // namespace TalvexFramework
