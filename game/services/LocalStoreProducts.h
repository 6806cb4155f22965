// The local store's product file: the price string and availability of each product, which a
// phone's store would answer from its own catalogue.
//
//   {"products": [{"id": "com.morrowfen.packgem1", "price": "$0.99", "available": true,
//                  "title": "Handful of Gems"}, ...]}
//
// Strict JSON (no comments, no repeated keys), at most kMaxBytes, only the products the game
// registered, each at most once; "title" is optional. A registered product the file does not list
// is not available. Any fault refuses the whole file with an error naming the file and the place.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/StoreContract.h"

namespace TalvexFramework {

struct LocalStoreProduct {
    StoreProduct product;
    std::string title;  // shown in the confirmation; the product id when the file gives none
};

class LocalStoreProducts {
public:
    static constexpr std::size_t kMaxBytes = 16 * 1024;
    static constexpr std::size_t kMaxPriceChars = 32;
    static constexpr std::size_t kMaxTitleChars = 64;
    static constexpr const char* kFileName = "storeProducts.json";

    // Reads the file's text for `registered` products; nullopt and `error` ("<name>: <where>: <what>")
    // when it is refused.
    static std::optional<std::map<std::string, LocalStoreProduct>> Parse(std::string_view text, std::string_view name,
                                                                        const std::vector<ProductDefinition>& registered,
                                                                        std::string* error);
    // Reads `file`, refusing files larger than kMaxBytes before reading them.
    static std::optional<std::map<std::string, LocalStoreProduct>> Load(const std::filesystem::path& file,
                                                                       const std::vector<ProductDefinition>& registered,
                                                                       std::string* error);
    // Where the product file is: "storeProducts.json" in `dataFolder` when it holds one, else the
    // shipped assets/data/storeProducts.json.
    static std::optional<std::filesystem::path> DefaultFile(const std::filesystem::path& dataFolder);
};

}  // namespace TalvexFramework
