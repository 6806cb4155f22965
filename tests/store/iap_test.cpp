// Store purchases end to end over the local store (and a scripted store where a test must deliver
// what no real store would): prices, the confirmation's three outcomes, the grant from the shop
// table, and the order grant, record, commit, then acknowledge that makes every purchase count
// exactly once, also when the store delivers it again.
#include <gtest/gtest.h>

#include <set>

#include "StoreFixture.h"
#include "assets/SpriteMgr.h"
#include "core/SceneMgr.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "battle/GamePlayMgr.h"
#include "data/DataText.h"
#include "services/ServiceReachability.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/shop/PopupClaimReward.h"

namespace store_test {
namespace {

using Morrowfen::PopupClaimReward;

// A root over a local store in a temporary folder.
class LocalStoreTest : public ::testing::Test {
protected:
    // Puts the store in the test's folder unless the settings name another, then starts a game
    // over it. The store must exist first because the game initializes it during construction; a
    // product file or receipt has to be in the folder before this call to count in the start.
    void Start(LocalStoreSettings settings = {}) {
        if (settings.dataFolder.empty()) settings.dataFolder = dir.path;
        store = std::make_unique<LocalStore>(settings);
        game = std::make_unique<StoreGame>(*store);
    }
    IAPMgr& iap() { return game->iap(); }
    LocalStoreOverlay* Overlay() { return store->overlay(); }
    // Null both when there is no popup and when it exists but is hidden, so one null check covers
    // both.
    PopupClaimReward* Popup() {
        auto* p = ui::Registry().popupClaimReward;
        return p && p->isShown() ? p : nullptr;
    }
    std::string Record(const std::string& tx) { return engine::SettingsStore::Default().GetString(IAPMgr::TransactionKey(tx)); }
    // The transaction ids the profile holds records of.
    std::vector<std::string> RecordedTransactions() {
        // Reads the ids from the log, not from the profile. The prefix "store: purchase " is 16
        // characters long, so the id starts at 16 and ends before the next space: in "store:
        // purchase tx-1 ..." that space is at 20, which gives 20 - 16 = 4 characters, "tx-1".
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (auto at = line.find("store: purchase "); at == 0 && line.find(" granted") != std::string::npos)
                out.push_back(line.substr(16, line.find(' ', 16) - 16));
        return out;
    }

    // Declaration order matters: members are destroyed from the last to the first, so the game
    // goes before the store and the profile it uses, the store before its folder, and the log is
    // there for the lines of them all.
    LogLines log;
    TempDir dir;
    std::unique_ptr<engine::SettingsStore> profile;  // a profile on disk, for the tests that restart
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<StoreGame> game;
};

TEST_F(LocalStoreTest, PricesKeepTheirTemplateTextUntilTheStoreIsReady) {
    // Built without a root and not yet initialized, unlike the manager Start gives, so the state
    // before the store is ready can be seen.
    IAPMgr alone(nullptr, *(store = std::make_unique<LocalStore>(LocalStoreSettings{.dataFolder = dir.path})));
    engine::Node* node = engine::Node::Create("price");
    auto* text = node->AddComponent<engine::Text>();
    text->SetText("------");
    alone.SetLocalizePrice(text, kGem1);
    EXPECT_EQ(text->text(), "------");
    alone.InitPurchase();
    EXPECT_EQ(log.Count("OnInitialized: PASS"), 1);
    alone.SetLocalizePrice(text, kGem1);
    EXPECT_EQ(text->text(), "$0.99");
}

TEST_F(LocalStoreTest, RichPriceStringsLoseTheirMarkup) {
    // The second product is listed but not available, which must behave like one that is not
    // found.
    WriteFile(dir.path / "storeProducts.json",
              R"({"products": [{"id": "com.morrowfen.packgem1", "price": "<color=red><b>$0.99</b></color>", "available": true},
                               {"id": "com.morrowfen.packgem2", "price": "$4.99", "available": false}]})");
    Start();
    engine::Node* node = engine::Node::Create("price");
    auto* text = node->AddComponent<engine::Text>();
    // The rich variant strips the tags and leaves "$0.99"; the plain one below shows the same
    // price string unchanged.
    iap().SetLocalizePriceRich(text, kGem1);
    EXPECT_EQ(text->text(), "$0.99");
    iap().SetLocalizePrice(text, kGem1);
    EXPECT_EQ(text->text(), "<color=red><b>$0.99</b></color>");
    // Not for sale: the text stays and the FAIL line is logged.
    text->SetText("------");
    iap().SetLocalizePrice(text, "com.morrowfen.packgem2");
    EXPECT_EQ(text->text(), "------");
    EXPECT_EQ(log.Count("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"), 1);
}

TEST_F(LocalStoreTest, ABoughtGemPackIsGrantedFromTheShopTableRecordedCommittedAndAcknowledged) {
    Start();
    const int gems = PrefsMgr::Gem();
    iap().BuyProductID(kGem1);
    EXPECT_EQ(log.Count("Purchasing product asychronously: 'com.morrowfen.packgem1'"), 1);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(PrefsMgr::Gem(), gems);  // nothing before Buy
    // Pressing the dialog's button runs the whole chain before it returns: purchase, grant,
    // record, commit and acknowledgement. The checks below need no frame in between.
    Overlay()->node()->FindTransformRecursive("bt_buy")->GetComponent<engine::Button>()->Press();

    EXPECT_EQ(PrefsMgr::Gem(), gems + ui::Data().GetDataPack("packGem1").rewardGem);
    // The line above ties the grant to the table; this one pins the table's value, so changing the
    // pack's gems means changing the 100 here and the "+100" below.
    EXPECT_EQ(PrefsMgr::Gem(), gems + 100);
    const auto txs = RecordedTransactions();
    ASSERT_EQ(txs.size(), 1u);
    EXPECT_TRUE(IsValidTransactionId(txs[0]));
    EXPECT_EQ(Record(txs[0]), kGem1);
    EXPECT_FALSE(engine::SettingsStore::Default().HasPendingWrites());
    EXPECT_TRUE(store->receipts().All().empty()) << "acknowledged: the receipt is gone";

    PopupClaimReward* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt_single_reward->text(), "+100");
    EXPECT_EQ(popup->imgSingleReward->sprite(), ui::Sprites().GetSprite(SpriteName::PackGem2));
    EXPECT_EQ(popup->node()->parent()->GetChild(popup->node()->parent()->childCount() - 1), popup->node());
    // Claiming only closes: the gems stay as granted.
    popup->bt_claim->Press();
    EXPECT_EQ(PrefsMgr::Gem(), gems + 100);
    game->game->StepSeconds(1.0);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalStoreTest, CancelledAndFailedPurchasesGrantNothingAndLog) {
    Start();
    const int gems = PrefsMgr::Gem();
    iap().BuyProductID(kGem1);
    Overlay()->node()->FindTransformRecursive("bt_cancel")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(log.Count("OnPurchaseFailed: FAIL. Product: 'com.morrowfen.packgem1', PurchaseFailureReason: UserCancelled"), 1);
    game->game->StepSeconds(1.0);

    // Changed on the running store: the setting takes effect with the next purchase, so no restart
    // is needed.
    store->settings().failPurchases = true;
    iap().BuyProductID(kSpecial1);
    ASSERT_NE(Overlay(), nullptr);
    Overlay()->Buy();
    EXPECT_EQ(log.Count("OnPurchaseFailed: FAIL. Product: 'com.morrowfen.specialpack1', PurchaseFailureReason: PaymentDeclined"), 1);

    EXPECT_EQ(PrefsMgr::Gem(), gems);
    EXPECT_EQ(PrefsMgr::GetCardCharacter(CharacterID::PoisonDragon), 0);
    EXPECT_TRUE(store->receipts().All().empty());
    EXPECT_TRUE(RecordedTransactions().empty());
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(iap().IsPurchaseOpen());
}

TEST_F(LocalStoreTest, ASecondTapWhileAPurchaseIsOpenStartsNothing) {
    Start();
    iap().BuyProductID(kGem1);
    LocalStoreOverlay* first = Overlay();
    iap().BuyProductID(kGem1);
    iap().BuyProductID(kSpecial2);
    EXPECT_EQ(Overlay(), first);
    EXPECT_EQ(log.Count("Purchasing product asychronously: 'com.morrowfen.packgem1'"), 1);
    EXPECT_TRUE(log.Contains("BuyProductID: a purchase of 'com.morrowfen.packgem1' is still open"));
    first->Buy();
    EXPECT_EQ(RecordedTransactions().size(), 1u);
    // Once it is over, the next tap starts a purchase again.
    game->game->StepSeconds(1.0);
    iap().BuyProductID(kGem1);
    EXPECT_NE(Overlay(), nullptr);
}

TEST_F(LocalStoreTest, AFailedStartMeansEveryBuyLogsNotInitialized) {
    // The only listed product is not one of the game's, so the file is refused and the store
    // starts with nothing to sell. That ends in one OnInitializeFailed, after which each buy stops
    // at the initialization check.
    WriteFile(dir.path / "storeProducts.json", R"({"products": [{"id": "com.other.coins", "price": "$1", "available": true}]})");
    Start();
    EXPECT_EQ(log.Count("OnInitializeFailed InitializationFailureReason:NoProductsAvailable"), 1);
    EXPECT_TRUE(log.Contains("\"com.other.coins\" is no product of the game"));
    EXPECT_FALSE(iap().IsInitialized());
    for (int i = 0; i < 3; ++i) iap().BuyProductID(kGem1);
    iap().InitPurchase();  // not asked again during the run
    EXPECT_EQ(log.Count("BuyProductID FAIL. Not initialized."), 3);
    EXPECT_EQ(log.Count("OnInitializeFailed InitializationFailureReason:NoProductsAvailable"), 1);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalStoreTest, SpecialPacksGrantTheirFixedCharacterARandomEpicGoldAndGems) {
    Start();
    struct Case {
        std::string product, row;
        CharacterID fixed;
        bool epic;
    } cases[] = {{kSpecial1, "packSpecial1", CharacterID::PoisonDragon, false},
                 {kSpecial2, "packSpecial2", CharacterID::SunGod, true},
                 {kSpecial2, "packSpecial2", CharacterID::SunGod, true},
                 {kSpecial3, "packSpecial3", CharacterID::ThunderDragon, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const DataPackShop row = ui::Data().GetDataPack(c.row);
        // The expectations are differences from these, since the purchases of the earlier rounds
        // stay in the profile.
        const int gold = PrefsMgr::Gold(), gem = PrefsMgr::Gem(), fixed = PrefsMgr::GetCardCharacter(c.fixed);
        // Epic cards other than the fixed character's (PoisonDragon is an Epic itself).
        auto epicCards = [&] {
            int n = 0;
            // Which Epic is drawn is not known, so all Epic characters are summed. Leaving out the
            // fixed one matters for packSpecial1: the PoisonDragon cards it grants would otherwise
            // show up where 0 Epic cards are expected.
            for (CharacterID id : DataCharacterMgr::dictRarityCharacter[CharacterRarity::Epic])
                if (id != c.fixed) n += PrefsMgr::GetCardCharacter(id);
            return n;
        };
        const int epics = epicCards();
        iap().BuyProductID(c.product);
        ASSERT_NE(Overlay(), nullptr);
        Overlay()->Buy();
        EXPECT_EQ(PrefsMgr::Gold(), gold + row.rewardGold);
        EXPECT_EQ(PrefsMgr::Gem(), gem + row.rewardGem);
        const int fixedAdded = PrefsMgr::GetCardCharacter(c.fixed) - fixed;
        const int epicsAdded = epicCards() - epics;
        // para1 is the number of cards of the fixed character, para2 that of the random Epic. Both
        // checks are exact, so a draw that fell on the fixed character would fail them.
        EXPECT_EQ(fixedAdded, row.para1);
        EXPECT_EQ(epicsAdded, c.epic ? row.para2 : 0);
        PopupClaimReward* popup = Popup();
        ASSERT_NE(popup, nullptr);
        // Gold, gems and the fixed character make three; the random Epic is the fourth.
        EXPECT_EQ(popup->ShownCards().size(), c.epic ? 4u : 3u);
        popup->bt_claim->Press();
        game->game->StepSeconds(1.0);
    }
}

TEST_F(LocalStoreTest, PurchasesLeftUnacknowledgedAreDeliveredAgainAtStartAndGrantedOnce) {
    {
        // Writes into the folder the store will use, which is what an earlier run leaves behind.
        // The game starts only after both receipts are in place, as they are delivered during the
        // start.
        PurchaseReceipts book(dir.path / LocalStore::kReceiptsFolder);
        // Paid for just before the game died: the profile knows nothing of it.
        book.Add({"tx-crash-1", kGem1, "2026-03-14T10:00:00.000Z"});
        // Granted and committed, but the game died before acknowledging it.
        book.Add({"tx-crash-2", kGem1, "2026-03-14T10:00:01.000Z"});
    }
    profile = std::make_unique<engine::SettingsStore>(dir.path / "profile.db");
    // The key alone marks the transaction as granted. The gems of that grant are not put into this
    // profile, so they cannot blur the count below.
    profile->SetString(IAPMgr::TransactionKey("tx-crash-2"), kGem1);
    profile->Commit();
    store = std::make_unique<LocalStore>(LocalStoreSettings{.dataFolder = dir.path});
    game = std::make_unique<StoreGame>(*store, profile.get());
    // Each receipt is worth 100 gems and the profile starts with none, so 100 means that only
    // tx-crash-1 paid; 200 would mean that tx-crash-2 paid again.
    EXPECT_EQ(PrefsMgr::Gem(), 100);
    EXPECT_EQ(Record("tx-crash-1"), kGem1);
    EXPECT_TRUE(log.Contains("store: purchase tx-crash-2 was granted before; acknowledged without a second grant"));
    EXPECT_TRUE(store->receipts().All().empty());
    // Granted during the start; shown once the home screen is up, in front of it.
    PopupClaimReward* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt_single_reward->text(), "+100");
    engine::Node* layer = popup->node()->parent();
    EXPECT_EQ(layer->GetChild(layer->childCount() - 1), popup->node());

    // The game refers to the store and must be gone before the store is replaced. The profile
    // object stays, the one thing carried over besides the folder.
    game.reset();
    store = std::make_unique<LocalStore>(LocalStoreSettings{.dataFolder = dir.path});
    game = std::make_unique<StoreGame>(*store, profile.get());
    EXPECT_EQ(PrefsMgr::Gem(), 100) << "a restart grants nothing again";
}

TEST_F(LocalStoreTest, AReceiptOfAProductTheStoreDoesNotSellIsKeptForARefund) {
    PurchaseReceipts(dir.path / LocalStore::kReceiptsFolder).Add({"tx-coins", "com.other.coins", "2026-03-14T10:00:00.000Z"});
    Start();
    EXPECT_TRUE(log.Contains("store: purchase tx-coins is of 'com.other.coins', which is no pack; left pending"));
    EXPECT_TRUE(log.Contains("local store: purchase tx-coins of 'com.other.coins' is no product of the store; kept for a refund"));
    EXPECT_TRUE(store->receipts().All().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path / LocalStore::kReceiptsFolder / "tx-coins.json.refundable"));
    EXPECT_FALSE(engine::SettingsStore::Default().HasKey(IAPMgr::TransactionKey("tx-coins")));
}

TEST_F(LocalStoreTest, AReceiptThatDoesNotMatchItsPurchaseIsNotGranted) {
    Start();
    const int gems = PrefsMgr::Gem();
    const PurchaseReceipt forged{"tx-7", kSpecial2, "2026-03-14T10:00:00.000Z"};
    // The receipt is well formed and has the right id, but is of kSpecial2 while the purchase
    // claims kGem1. Pending tells the store not to acknowledge. The match is not asked of every
    // store: ScriptedStore says it is not local, and its "{}" receipts are expected to be granted.
    EXPECT_EQ(iap().ProcessPurchase({"tx-7", kGem1, forged.ToJson()}), PurchaseProcessingResult::Pending);
    EXPECT_EQ(iap().ProcessPurchase({"tx-7", kGem1, "not a receipt"}), PurchaseProcessingResult::Pending);
    EXPECT_EQ(PrefsMgr::Gem(), gems);
    EXPECT_TRUE(log.Contains("the receipt of purchase tx-7 does not match it; left pending"));
}

// A root over a store that delivers whatever a test asks.
class ScriptedStoreTest : public ::testing::Test {
protected:
    IAPMgr& iap() { return game.iap(); }
    LogLines log;
    ScriptedStore store;
    // The whole start runs in this initializer and takes the store, so store has to be declared
    // above it.
    StoreGame game{store};
};

TEST_F(ScriptedStoreTest, APurchaseIsGrantedRecordedAndCommittedBeforeTheStoreMayAcknowledgeIt) {
    const int gems = PrefsMgr::Gem();
    EXPECT_EQ(store.Deliver("tx-1", kGem1), PurchaseProcessingResult::Complete);
    ASSERT_EQ(store.answers.size(), 1u);
    const auto& a = store.answers[0];
    // Deliver took this snapshot right after ProcessPurchase returned, so it shows what was on
    // record when the answer was given, not what a later frame added.
    EXPECT_TRUE(a.profileCommitted);
    EXPECT_TRUE(a.recorded);
    EXPECT_EQ(a.gems, gems + 100);
    EXPECT_EQ(engine::SettingsStore::Default().GetString(IAPMgr::TransactionKey("tx-1")), kGem1);
}

TEST_F(ScriptedStoreTest, ATransactionDeliveredAgainIsAcknowledgedWithoutASecondGrant) {
    const int gems = PrefsMgr::Gem();
    // Complete each time, though only the first grants: a Pending for a known transaction would
    // leave it open in the store. 3 deliveries give 1 grant and 2 "granted before" lines.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store.Deliver("tx-dup", kGem1), PurchaseProcessingResult::Complete);
    EXPECT_EQ(PrefsMgr::Gem(), gems + 100);
    EXPECT_EQ(log.Count("store: purchase tx-dup was granted before; acknowledged without a second grant"), 2);
    // Another transaction of the same pack is a purchase of its own.
    store.Deliver("tx-other", kGem1);
    EXPECT_EQ(PrefsMgr::Gem(), gems + 200);
}

TEST_F(ScriptedStoreTest, AnUnknownProductOrTransactionIdIsLoggedAndLeftPending) {
    const int gems = PrefsMgr::Gem(), gold = PrefsMgr::Gold();
    EXPECT_EQ(store.Deliver("tx-x", "com.other.coins"), PurchaseProcessingResult::Pending);
    EXPECT_TRUE(log.Contains("store: purchase tx-x is of 'com.other.coins', which is no pack; left pending"));
    // Here the id alone is the reason, since kGem1 is a valid product. "../tx" has characters
    // outside the allowed set, and 65 letters are one more than the 64 an id may have.
    EXPECT_EQ(store.Deliver("../tx", kGem1), PurchaseProcessingResult::Pending);
    EXPECT_EQ(store.Deliver(std::string(65, 'a'), kGem1), PurchaseProcessingResult::Pending);
    EXPECT_EQ(PrefsMgr::Gem(), gems);
    EXPECT_EQ(PrefsMgr::Gold(), gold);
    EXPECT_FALSE(engine::SettingsStore::Default().HasKey(IAPMgr::TransactionKey("tx-x")));
}

TEST_F(ScriptedStoreTest, ACompletionDuringABattleGrantsAtOnceAndShowsOnReturnHome) {
    StaticVariable::currentLevelCampain = 0;
    StaticVariable::battleMode = BattleType::Campain;
    ui::Gameplay()->teamOpponent = ui::Data().GetTeamLevelCampain(0);
    ui::Scenes().LoadGameplay();
    game.game->Step();
    const int gems = PrefsMgr::Gem();
    store.Deliver("tx-battle", kGem1);
    EXPECT_EQ(PrefsMgr::Gem(), gems + 100);
    EXPECT_TRUE(store.answers[0].profileCommitted);
    auto shown = [] {
        auto* p = ui::Registry().popupClaimReward;
        // Asks the whole parent chain, not just the popup: it counts as hidden as long as any node
        // above it is inactive.
        return p && p->node()->activeInHierarchy();
    };
    game.game->StepSeconds(2.0);
    EXPECT_FALSE(shown()) << "nothing shows over the battle";
    ui::Scenes().LoadSceneHome();
    game.game->Step();
    ASSERT_TRUE(shown());
    auto* popup = ui::Registry().popupClaimReward;
    EXPECT_EQ(popup->txt_single_reward->text(), "+100");
    engine::Node* layer = popup->node()->parent();
    EXPECT_EQ(layer->GetChild(layer->childCount() - 1), popup->node()) << "in front of the home screen";
    EXPECT_EQ(PrefsMgr::Gem(), gems + 100) << "revealing grants nothing more";
}

TEST(StoreAmounts, ComeFromTheShopTableOnly) {
    // The same pack with another amount in the table pays that amount, whatever the store says.
    ScriptedStore store;
    // Does by hand what StoreGame does, because the harness needs a data source of its own. The
    // store is installed only while the root is built, then taken out again.
    IAPMgr::SetStoreService(&store);
    GameHarness::Options o;
    o.dataSource = [](const std::string& name) {
        std::string text = LoadDataText(name);
        if (name == "dataShop") {
            // Only the gems change, from 100 to 77. The row must match the table's text exactly:
            // if find misses, replace throws std::out_of_range and the test fails instead of
            // running on the old amount.
            const std::string row = "packGem1,PackGem,Handful of Gems,com.morrowfen.packgem1,,0,100,";
            text.replace(text.find(row), row.size(), "packGem1,PackGem,Handful of Gems,com.morrowfen.packgem1,,0,77,");
        }
        return text;
    };
    GameHarness game(o);
    IAPMgr::SetStoreService(nullptr);
    game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
    const int gems = PrefsMgr::Gem();
    store.Deliver("tx-77", kGem1);
    EXPECT_EQ(PrefsMgr::Gem(), gems + 77);
}

TEST(ServiceReachability, LocalProvidersNeedNoNetwork) {
    engine::FakeReachability offline(false);
    bool local = true;
    // The callback is asked again on later IsReachable calls, so flipping the local takes effect
    // on the same object. The network decides only when the callback returns false.
    ServiceReachability reach(offline, [&] { return local; });
    EXPECT_TRUE(reach.IsReachable());
    local = false;
    EXPECT_FALSE(reach.IsReachable());
    offline.SetReachable(true);
    EXPECT_TRUE(reach.IsReachable());
}

}  // namespace
}  // namespace store_test
