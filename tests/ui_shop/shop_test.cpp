// The shop tab: every pack element is a row of the shop table and shows it; real-money prices wait
// for the store and then show its prices; the free packs are inert while they cool down.
#include "ShopFixture.h"

#include "core/EnumTraits.h"
#include "core/GameMgr.h"
#include "core/TimeMgr.h"
#include "data/GameDataMgr.h"
#include "persistence/PrefsMgr.h"
#include "services/IAPMgr.h"
#include "services/StoreContract.h"
#include "ui/shop/PopupPackOffer.h"

namespace shop_test {
namespace {

using Morrowfen::UIShop;

// Compares what the shop shows with the rows of the shop table and, for real-money packs, with the
// store. A pack's node name is also its table id, so expected values are looked up by name and
// labels are read out of the node tree. The tests on the shared fixture cover rewards, gem prices
// and cooling free packs; the other two build their own game, one with the store offline and one
// with it online, because that is settled in the options before the game starts. Purchases are
// followed no further than the log entry or the open purchase.
TEST_F(ShopFixture, EveryPackIsARowOfTheShopTableOfItsSectionAndShowsIt) {
    UIShop* shop = ShowShop();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    // One shelf and what it should hold; freeId is null where the shelf has no free pack.
    struct Section {
        engine::Node* container;
        PackShopType type;
        const char* freeId;
    };
    for (const Section& s : {Section{shop->trContainPackChest, PackShopType::PackChest, "freeChest"},
                             Section{shop->trContainPackGold, PackShopType::PackGold, "freeGold"},
                             Section{shop->trContainPackGem, PackShopType::PackGem, "freeGem"},
                             Section{shop->trContainPackSpecial, PackShopType::PackSpecial, nullptr}}) {
        SCOPED_TRACE(s.container->name());
        ASSERT_GE(s.container->childCount(), 3u);
        if (s.freeId) {
            EXPECT_EQ(s.container->GetChild(0)->name(), s.freeId);
        }
        for (size_t i = 0; i < s.container->childCount(); ++i) {
            engine::Node* pack = s.container->GetChild(i);
            const DataPackShop data = ui::Data().GetDataPack(pack->name());
            EXPECT_EQ(data.packType, s.type) << pack->name();
            if (s.type == PackShopType::PackGold) {
                EXPECT_EQ(TextOf(pack, "txt_reward"), "+" + std::to_string(data.rewardGold));
            }
            if (s.type == PackShopType::PackGem) {
                EXPECT_EQ(TextOf(pack, "txt_reward"), "+" + std::to_string(data.rewardGem));
            }
            // Gem prices come from the table; real-money prices from the store (below).
            const bool forGems = s.type == PackShopType::PackChest || s.type == PackShopType::PackGold;
            // Child 0 of a shelf with a free pack is left out, as it has no gem price to compare;
            // on the gold shelf the check starts at i = 1.
            if (forGems && !(i == 0 && s.freeId)) {
                EXPECT_EQ(TextOf(pack, "txt_price"), data.price) << pack->name();
            }
        }
    }
}

TEST_F(ShopFixture, AnOfferShowsItsGoldGemsAndTheCardsItHolds) {
    UIShop* shop = ShowShop();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    for (const char* id : {"packSpecial1", "packSpecial2", "packSpecial3"}) {
        SCOPED_TRACE(id);
        const DataPackShop data = ui::Data().GetDataPack(id);
        // The searches below start at each reward's own node, because txt_reward occurs under
        // several of them.
        engine::Node* rewards = Pack(shop, id)->FindTransformRecursive("rewards");
        EXPECT_EQ(TextOf(rewards->FindTransformRecursive("rewardGold"), "txt_reward"), "+" + std::to_string(data.rewardGold));
        EXPECT_EQ(TextOf(rewards->FindTransformRecursive("rewardGem"), "txt_reward"), "+" + std::to_string(data.rewardGem));
        EXPECT_EQ(TextOf(rewards->FindTransformRecursive("fixedCardRewardUI"), "txt_reward"), "+" + std::to_string(data.para1));
        // An offer without random cards does not show the place for them.
        engine::Node* random = rewards->FindTransformRecursive("cardRarityReward");
        // Holds in both directions: para2 = 0 demands that the node is not found, para2 > 0 that
        // it is.
        ASSERT_EQ(random != nullptr, data.para2 > 0);
        if (random) {
            EXPECT_EQ(TextOf(random, "txt_reward"), "+" + std::to_string(data.para2));
        }
    }
}

TEST(ShopWithoutStore, PricesWaitForTheStoreAndARealMoneyTapOnlyLogsIt) {
    InstallQuietLog();
    HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
    GameHarness game(ShopOptions(&noVideos, /*online=*/false));
    EnterHome(game);
    // Steps one frame after showing, so the labels are read once the shop has had an update.
    auto show = [&game] {
        auto* shop = ui::Popups().Show<UIShop>(UIName::UIShop, CanvasType::CanvasMainHome);
        game.Step();
        return shop;
    };
    UIShop* shop = show();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    const int gems = PrefsMgr::Gem();
    // Captures the variable shop by reference, so after the second show below it reads the newly
    // returned shop.
    auto price = [&shop](const char* id) {
        return shop->node()->FindTransformRecursive(id)->FindTransformRecursive("txt_price")->GetComponent<engine::Text>()->text();
    };
    // One gem pack and one offer, both sold for real money; after the press the price still has to
    // be the placeholder.
    for (const char* id : {"packGem2", "packSpecial3"}) {
        shop->node()->FindTransformRecursive(id)->GetComponent<engine::Button>()->Press();
        EXPECT_EQ(price(id), "------");
    }
    // Shown again, the prices still wait.
    ui::Popups().HidePopUp(UIName::UIShop);
    shop = show();
    EXPECT_EQ(price("packGem4"), "------");
    EXPECT_EQ(price("packSpecial1"), "------");
    // Gives a late reward a second to turn up before the log, the gems and the claim popup are
    // checked.
    game.StepSeconds(1.0);
    std::vector<std::string> bought;
    for (const auto& e : game.analytics().events())
        if (e.name.rfind("BuyPack_", 0) == 0) bought.push_back(e.name);
    // Two presses, two entries, in the order of the taps.
    EXPECT_EQ(bought, (std::vector<std::string>{"BuyPack_packGem2", "BuyPack_packSpecial3"}));
    EXPECT_EQ(PrefsMgr::Gem(), gems);
    EXPECT_FALSE(ui::Popups().CheckPopupActive(UIName::PopupClaimReward));
}

// Stores the claims before the shop is shown, so the packs are already cooling down when it opens.
TEST_F(ShopFixture, FreePacksCoolingDownAreInertAndShowOnlyTheirCountdown) {
    // Claimed just now.
    for (PrefKeyDeclare key : {PrefKeyDeclare::FreeChestWatchReward, PrefKeyDeclare::FreeGemWatchReward,
                               PrefKeyDeclare::FreeGoldWatchReward})
        TimeMgr::SaveTimeClaimReward(std::string(EnumName(key)));
    UIShop* shop = ShowShop();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    for (engine::Node* pack : {shop->trPackChestFree, shop->trPackGoldFree, shop->trPackGemFree}) {
        SCOPED_TRACE(pack->name());
        EXPECT_FALSE(ButtonOf(pack)->interactable());
        engine::Node* footer = pack->FindTransformRecursive("footer");
        // For txt_countdown both sides must be true, for the other children both false.
        for (size_t i = 0; i < footer->childCount(); ++i)
            EXPECT_EQ(footer->GetChild(i)->activeSelf(), footer->GetChild(i)->name() == "txt_countdown") << footer->GetChild(i)->name();
        // A tap asks for no video: without one ready it would say so.
        ButtonOf(pack)->Press();
        EXPECT_TRUE(Messages().empty());
    }
    EXPECT_FALSE(ui::Popups().CheckPopupActive(UIName::PopupClaimReward));
}

}  // namespace
}  // namespace shop_test

namespace shop_test {
namespace {

TEST(ShopWithStore, OnceTheStoreIsReadyPricesAreTheStoresAndATapStartsAPurchase) {
    InstallQuietLog();
    HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
    GameHarness game(ShopOptions(&noVideos, /*online=*/true));
    EnterHome(game);
    IAPMgr& store = *game.root().iAPMgr;
    // The price lookups below go through storeController, so the store has to be ready first.
    ASSERT_TRUE(store.IsInitialized());
    auto* shop = ui::Popups().Show<UIShop>(UIName::UIShop, CanvasType::CanvasMainHome);
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    game.Step();
    auto priceOf = [](engine::Node* root, const std::string& id) {
        return root->FindTransformRecursive(id)->FindTransformRecursive("txt_price")->GetComponent<engine::Text>()->text();
    };
    // For a real-money pack the table's price field is the store's product id, not an amount, so
    // the expected text comes from the store's product.
    auto storePrice = [&store](const std::string& id) {
        return store.storeController->WithID(ui::Data().GetDataPack(id).price)->localizedPriceString;
    };
    for (const char* id : {"packGem1", "packGem4", "packSpecial1", "packSpecial3"}) {
        // Without this, a placeholder on both sides would pass the comparison that follows.
        EXPECT_NE(storePrice(id), "------");
        EXPECT_EQ(priceOf(shop->node(), id), storePrice(id)) << id;
    }
    auto* offer = ui::Popups().Show<Morrowfen::PopupPackOffer>(UIName::PopupPackOffer, CanvasType::CanvasPopupHome);
    ASSERT_NE(offer, nullptr) << ui::Popups().lastError();
    // The offer popup has a pack widget of its own, which has to take the store's price too.
    EXPECT_EQ(priceOf(offer->node(), "packSpecial2"), storePrice("packSpecial2"));
    ui::Popups().HidePopUp(UIName::PopupPackOffer);

    shop->node()->FindTransformRecursive("packGem2")->GetComponent<engine::Button>()->Press();
    // Checks that the purchase has been opened, not that it completes.
    EXPECT_TRUE(store.IsPurchaseOpen());
}

}  // namespace
}  // namespace shop_test
