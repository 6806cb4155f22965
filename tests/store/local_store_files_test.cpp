// The local store's own files: the product file is strict JSON of the game's products only, within
// a size cap, refused whole with an error that says where; receipts carry a transaction id of the
// allowed form, are written whole, survive a restart, and a damaged one is set aside, never
// delivered.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../persistence/TempDir.h"
#include "QuietLog.h"
#include "services/LocalStoreProducts.h"
#include "services/PurchaseReceipts.h"

using namespace TalvexFramework;

namespace {

// Checks how the local store reads its product file and keeps its receipts, on real files in
// temporary folders and on JSON built in place. These two products are what the game registers
// here: a file may list only them, and one left out still appears in the result, not for sale.
// Receipts go in through one book and are read back through the same one or a new one over the
// same folder, as after a restart.
const std::vector<ProductDefinition> kRegistered = {{"com.morrowfen.packgem1", ProductType::Consumable},
                                                    {"com.morrowfen.packgem2", ProductType::Consumable}};

// Builds one entry of the products list. rest goes in as raw JSON, unchecked, so a case can break
// or add members; the default gives {"id": "...", "price": "$0.99", "available": true}.
std::string Product(const std::string& id, const std::string& rest = R"("price": "$0.99", "available": true)") {
    return R"({"id": ")" + id + R"(", )" + rest + "}";
}

TEST(LocalStoreProducts, AGoodFileGivesPricesAndAvailability) {
    std::string error;
    const auto products = LocalStoreProducts::Parse(
        R"({"products": [)" + Product("com.morrowfen.packgem1", R"("price": "0,99 €", "available": true, "title": "Gems")") +
            "]}",
        "p.json", kRegistered, &error);
    ASSERT_TRUE(products) << error;
    const auto& gem1 = products->at("com.morrowfen.packgem1");
    EXPECT_EQ(gem1.product.localizedPriceString, "0,99 €");
    EXPECT_TRUE(gem1.product.availableToPurchase);
    EXPECT_EQ(gem1.title, "Gems");
    // A registered product the file does not list is there, and not for sale.
    EXPECT_FALSE(products->at("com.morrowfen.packgem2").product.availableToPurchase);
    // One product was listed and two come back: the result has an entry for each registered one.
    EXPECT_EQ(products->size(), 2u);
}

TEST(LocalStoreProducts, FaultsRefuseTheWholeFileAndSayWhere) {
    const std::string gem1 = Product("com.morrowfen.packgem1");
    // error is only a part of the expected message. The price limit is tried just past its edge,
    // with 33 characters where 32 are allowed. In the control code case the raw string holds a
    // backslash and an n, so the JSON is valid and the newline appears only after parsing; that is
    // why the price check refuses it and not the syntax check.
    const struct {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"an unknown product", R"({"products": [)" + Product("com.other.coins") + "]}",
         "p.json: products[0]: \"com.other.coins\" is no product of the game"},
        {"a product twice", R"({"products": [)" + gem1 + "," + gem1 + "]}", "products[1]: \"com.morrowfen.packgem1\" is listed twice"},
        {"a repeated key", R"({"products": [{"id": "com.morrowfen.packgem1", "price": "$1", "price": "$0", "available": true}]})",
         "the key \"price\" is repeated"},
        {"a comment", "{\"products\": [] /* none */}", "not strict JSON"},
        {"a trailing comma", R"({"products": [)" + gem1 + ",]}", "not strict JSON"},
        {"a price of the wrong type", R"({"products": [)" + Product("com.morrowfen.packgem1", R"("price": 0.99, "available": true)") + "]}",
         "products[0]: \"price\": expected a text of 1 to 32 characters"},
        {"a price too long", R"({"products": [)" + Product("com.morrowfen.packgem1", R"("price": ")" + std::string(33, '9') + R"(", "available": true)") + "]}",
         "\"price\": expected a text"},
        {"a control code in the price", R"({"products": [)" + Product("com.morrowfen.packgem1", R"("price": "$0\n99", "available": true)") + "]}",
         "\"price\": expected a text"},
        {"availability as text", R"({"products": [)" + Product("com.morrowfen.packgem1", R"("price": "$1", "available": "yes")") + "]}",
         "\"available\": expected true or false"},
        {"an unknown member", R"({"products": [)" + Product("com.morrowfen.packgem1", R"("price": "$1", "available": true, "gems": 9000)") + "]}",
         "unknown member \"gems\""},
        {"no products member", R"({"items": []})", "expected an object with the one member \"products\""},
        {"too large", R"({"products": [], "pad": ")" + std::string(LocalStoreProducts::kMaxBytes, 'x') + "\"}",
         "larger than 16384 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(LocalStoreProducts::Parse(c.text, "p.json", kRegistered, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // rfind with position 0 can match only at the start, so this says that each message begins
        // with the file name.
        EXPECT_EQ(error.rfind("p.json", 0), 0u) << error;
    }
}

TEST(LocalStoreProducts, AFileTooLargeIsRefusedBeforeItIsRead) {
    TempDir dir;
    const auto file = dir.path / "storeProducts.json";
    std::ofstream(file) << std::string(LocalStoreProducts::kMaxBytes + 1, ' ');
    std::string error;
    EXPECT_FALSE(LocalStoreProducts::Load(file, kRegistered, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_FALSE(LocalStoreProducts::Load(dir.path / "missing.json", kRegistered, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST(LocalStoreProducts, TheDataFoldersFileWinsOverTheShippedOne) {
    TempDir dir;
    const auto shipped = LocalStoreProducts::DefaultFile({});
    ASSERT_TRUE(shipped);
    EXPECT_EQ(LocalStoreProducts::DefaultFile(dir.path), shipped);
    // Lists no products and still wins: the choice goes by whether the file exists, not by what it
    // holds.
    std::ofstream(dir.path / LocalStoreProducts::kFileName) << R"({"products": []})";
    EXPECT_EQ(LocalStoreProducts::DefaultFile(dir.path), dir.path / LocalStoreProducts::kFileName);
}

TEST(PurchaseReceipts, TransactionIdsAreShortAndPlain) {
    // An id becomes a file name in the receipt folder, so slashes and dots are refused, along with
    // spaces, underscores and non-ASCII letters. The length runs from 1 to 64: 64 passes, 0 and 65
    // do not.
    const struct {
        std::string id;
        bool ok;
    } cases[] = {{"LS-18f2a-9c-1", true},  {"A", true},         {std::string(64, 'z'), true}, {"", false},
                 {std::string(65, 'z'), false}, {"../../etc/passwd", false}, {"a b", false},   {"tx_1", false},
                 {"tx.json", false},       {"ü", false}};
    for (const auto& c : cases) EXPECT_EQ(IsValidTransactionId(c.id), c.ok) << c.id;
}

TEST(PurchaseReceipts, KeptInAFolderTheySurviveARestartUntilRemoved) {
    TempDir dir;
    const PurchaseReceipt a{"tx-1", "com.morrowfen.packgem1", "2026-03-14T10:00:00.000Z"};
    const PurchaseReceipt b{"tx-2", "com.morrowfen.packgem2", "2026-03-14T10:00:01.000Z"};
    {
        PurchaseReceipts book(dir.path / "r");
        // The later receipt goes in first, so the order a, b read back below cannot come from the
        // order of adding.
        ASSERT_TRUE(book.Add(b));
        ASSERT_TRUE(book.Add(a));
        EXPECT_FALSE(book.Add({"bad id!", "x", "t"}));
    }
    PurchaseReceipts again(dir.path / "r");
    // The inner parentheses keep the comma of {a, b} from splitting the macro's arguments.
    EXPECT_EQ(again.All(), (std::vector<PurchaseReceipt>{a, b}));  // oldest first
    EXPECT_TRUE(again.Remove("tx-1"));
    EXPECT_FALSE(again.Remove("tx-1"));
    EXPECT_EQ(again.All(), std::vector<PurchaseReceipt>{b});
    EXPECT_FALSE(std::filesystem::exists(dir.path / "r" / "tx-1.json"));
}

TEST(PurchaseReceipts, ADamagedReceiptIsSetAsideAndNeverDelivered) {
    TempDir dir;
    const auto folder = dir.path / "r";
    PurchaseReceipts book(folder);
    ASSERT_TRUE(book.Add({"tx-good", "com.morrowfen.packgem1", "2026-03-14T10:00:00.000Z"}));
    std::ofstream(folder / "tx-cut.json") << R"({"id": "tx-cut", "prod)";
    // Sound JSON, but its id is tx-else while the file is named tx-other; the two must agree.
    std::ofstream(folder / "tx-other.json") << PurchaseReceipt{"tx-else", "com.morrowfen.packgem1", "t"}.ToJson();
    std::ofstream(folder / "tx-more.json") << R"({"id": "tx-more", "product": "p", "time": "t", "gems": 1})";
    std::ofstream(folder / "tx-big.json") << std::string(PurchaseReceipt::kMaxBytes + 1, ' ');
    // What a write cut short would leave behind; it must not show up among the receipts.
    std::ofstream(folder / "tx-half.json.tmp") << "{";
    // All does the sorting out itself: while listing, it renames a bad file to .json.rejected, so
    // the second call at the end finds only the good one.
    const auto all = book.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, "tx-good");
    for (const char* name : {"tx-cut", "tx-other", "tx-more", "tx-big"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / (std::string(name) + ".json.rejected"))) << name;
        EXPECT_FALSE(std::filesystem::exists(folder / (std::string(name) + ".json"))) << name;
    }
    EXPECT_EQ(book.All().size(), 1u);
}

TEST(PurchaseReceipts, AReceiptReadsBackExactlyAsWritten) {
    const PurchaseReceipt r{"tx-9", "com.morrowfen.specialpack2", "2026-03-14T10:00:00.000Z"};
    EXPECT_EQ(PurchaseReceipt::Parse(r.ToJson()), r);
    std::string error;
    // The id is a number where a text is required; the message names the member and the type
    // expected.
    EXPECT_FALSE(PurchaseReceipt::Parse(R"({"id": 9, "product": "p", "time": "t"})", &error));
    EXPECT_EQ(error, "id: expected a string");
}

}  // namespace
