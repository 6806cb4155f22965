/*
 * Keeps purchase receipts in a folder, or in a map when the folder path is empty, and each
 * operation picks between the two by that test. On disk the file name carries the state:
 * "<id>.json" is pending, and any other ending is out of delivery. The id is checked before it
 * becomes part of a path, and All trusts a file only after Parse accepts it and its name matches
 * its id.
 */
#include "services/PurchaseReceipts.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace TalvexFramework {

namespace {

constexpr const char* kSuffix = ".json";

void Warn(const std::string& line) { engine::LogWarning("local store: " + line); }

// Writes `text` to `file` whole or not at all: a temporary file beside it, flushed to the disk,
// renamed over the name, and the folder flushed so that the rename itself survives a power cut.
bool WriteDurably(const std::filesystem::path& file, const std::string& text) {
    // The temporary file sits in the same folder because a rename replaces a name in one step only
    // within one file system.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure, and the flush comes before the rename, so the final name
    // never points at contents not yet flushed.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // The close comes first in the expression so that the descriptor is released even when the
    // write has failed.
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool IsValidTransactionId(std::string_view id) {
    // The id becomes a file name, so neither a slash nor a dot is allowed: "../a" is refused and
    // "A-17" passes.
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::string PurchaseReceipt::ToJson() const {
    return nlohmann::json{{"id", id}, {"product", product}, {"time", time}}.dump();
}

std::optional<PurchaseReceipt> PurchaseReceipt::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<PurchaseReceipt> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    // The two flags turn exceptions off and refuse comments; bad input then comes back as a
    // discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, false);
    if (j.is_discarded()) return fail("not JSON");
    // Exactly three members, together with the three lookups below, leaves no room for an unknown
    // key.
    if (!j.is_object() || j.size() != 3) return fail("expected an object with id, product and time");
    PurchaseReceipt r;
    for (auto [key, out] : {std::pair{"id", &r.id}, std::pair{"product", &r.product}, std::pair{"time", &r.time}}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return fail(std::string(key) + ": expected a string");
        *out = it->get<std::string>();
    }
    if (!IsValidTransactionId(r.id)) return fail("id: not a transaction id");
    if (r.product.empty() || r.product.size() > 128) return fail("product: expected a product id");
    if (r.time.empty() || r.time.size() > 40) return fail("time: expected a time");
    return r;
}

PurchaseReceipts::PurchaseReceipts(std::filesystem::path folder) : folder_(std::move(folder)) {
    // An empty path selects the map. A folder that cannot be created is only logged here, and the
    // failure shows later as false from Add.
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) Warn("cannot create " + folder_.string() + ": " + ec.message());
}

std::filesystem::path PurchaseReceipts::FileOf(const std::string& id) const { return folder_ / (id + kSuffix); }

bool PurchaseReceipts::Add(const PurchaseReceipt& receipt) {
    if (!IsValidTransactionId(receipt.id)) return false;
    if (folder_.empty()) {
        // A second receipt with the same id replaces the first, as the rename does on disk.
        memory_[receipt.id] = receipt;
        return true;
    }
    if (WriteDurably(FileOf(receipt.id), receipt.ToJson())) return true;
    Warn("cannot keep the receipt of " + receipt.id + " in " + folder_.string());
    return false;
}

bool PurchaseReceipts::Remove(const std::string& id) {
    if (!IsValidTransactionId(id)) return false;
    if (folder_.empty()) return memory_.erase(id) > 0;
    std::error_code ec;
    // A missing file is no error to remove(): the result is false and nothing is logged.
    const bool removed = std::filesystem::remove(FileOf(id), ec);
    if (ec) Warn("cannot remove the receipt of " + id + ": " + ec.message());
    return removed && !ec;
}

bool PurchaseReceipts::SetAsideForRefund(const std::string& id) {
    if (!IsValidTransactionId(id)) return false;
    if (folder_.empty()) return memory_.erase(id) > 0;
    std::error_code ec;
    // The new ending is what takes the receipt out of All and Contains, which look for ".json"
    // alone.
    std::filesystem::rename(FileOf(id), FileOf(id).string() + ".refundable", ec);
    if (ec) Warn("cannot set the receipt of " + id + " aside: " + ec.message());
    return !ec;
}

bool PurchaseReceipts::Contains(const std::string& id) const {
    if (!IsValidTransactionId(id)) return false;
    if (folder_.empty()) return memory_.contains(id);
    std::error_code ec;
    return std::filesystem::exists(FileOf(id), ec);
}

std::vector<PurchaseReceipt> PurchaseReceipts::All() const {
    std::vector<PurchaseReceipt> out;
    if (folder_.empty()) {
        for (const auto& [id, r] : memory_) out.push_back(r);
    } else {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            const std::filesystem::path file = entry.path();
            // extension() gives the last ending only, so "A-17.json.tmp" yields ".tmp" and is
            // passed over.
            if (file.extension() != kSuffix || !entry.is_regular_file(ec)) continue;  // .tmp, .rejected, .refundable
            std::string error;
            std::optional<PurchaseReceipt> r;
            // The size is tested before reading, so an oversized file is not loaded into memory.
            if (entry.file_size(ec) > PurchaseReceipt::kMaxBytes) {
                error = "larger than " + std::to_string(PurchaseReceipt::kMaxBytes) + " bytes";
            } else {
                std::ifstream in(file, std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                r = PurchaseReceipt::Parse(text.str(), &error);
                // Remove and Contains build the path from the id. A receipt under another name
                // could not be found by them and would be delivered at every start.
                if (r && file.stem() != r->id) {
                    error = "its name is not its id";
                    r.reset();
                }
            }
            if (r) {
                out.push_back(*r);
                continue;
            }
            Warn(file.filename().string() + ": " + error + "; set aside as .rejected");
            std::filesystem::rename(file, file.string() + ".rejected", ec);
        }
    }
    // Times in the form the header gives sort correctly as text: "T09:59:59Z" comes before
    // "T10:00:00Z". The id settles equal times, so the order does not depend on how the folder is
    // listed.
    std::sort(out.begin(), out.end(), [](const PurchaseReceipt& a, const PurchaseReceipt& b) {
        return a.time != b.time ? a.time < b.time : a.id < b.id;
    });
    return out;
}

}  // namespace TalvexFramework
