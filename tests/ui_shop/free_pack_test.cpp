// The free packs: the countdown after a claim, a new day that frees every pack at once, a claim
// without a video, and a video that pays after the shop was left.
#include "ShopFixture.h"

#include "core/EnumTraits.h"
#include "core/GameMgr.h"
#include "core/TimeMgr.h"
#include "data/GameDataMgr.h"
#include "persistence/DateTime.h"
#include "persistence/PrefsMgr.h"
#include "services/AdsMgr.h"
#include "services/HouseAdOverlay.h"

namespace shop_test {
namespace {

using Morrowfen::UIShop;

// Plays the free packs' claim rules through a shown shop, with a local clock that stands still
// until a test sets it. A claim is stored as a time under the key's name; the shop turns it into
// the pack's button state and countdown label, which Available and Countdown read back from the
// node tree. Stepping the game runs the open shop's countdown but leaves the local clock where it
// was, so the two kinds of time have to be moved separately.
constexpr PrefKeyDeclare kFreeKeys[] = {PrefKeyDeclare::FreeChestWatchReward, PrefKeyDeclare::FreeGemWatchReward,
                                        PrefKeyDeclare::FreeGoldWatchReward};
std::string Key(PrefKeyDeclare k) { return std::string(EnumName(k)); }

// The local clock the free-pack rules read, set by the test.
class LocalClock {
public:
    // The lambda keeps this object's address, so a LocalClock must stay where it was built while
    // it is installed.
    LocalClock() {
        TimeMgr::SetLocalClock([this] { return seconds; });
    }
    // An empty function takes the test's clock out again, so nothing calls into a destroyed
    // object.
    ~LocalClock() { TimeMgr::SetLocalClock({}); }
    void Set(const char* dateTime) { seconds = TimeMgr::LocalSecondsOf(*DateTime::Parse(dateTime)); }
    double seconds = 0;
};

// Free means a button that reacts and a footer showing everything except the countdown. The loop
// fails on a child whose state equals "is the countdown": a visible txt_countdown gives true ==
// true, a hidden other label false == false.
bool Available(engine::Node* pack) {
    if (!pack->GetComponent<engine::Button>()->interactable()) return false;
    engine::Node* footer = pack->FindTransformRecursive("footer");
    for (size_t i = 0; i < footer->childCount(); ++i)
        if (footer->GetChild(i)->activeSelf() == (footer->GetChild(i)->name() == "txt_countdown")) return false;
    return true;
}
std::string Countdown(engine::Node* pack) {
    return pack->FindTransformRecursive("txt_countdown")->GetComponent<engine::Text>()->text();
}

class FreePacks : public ShopFixture {
protected:
    LocalClock clock;
};

TEST_F(FreePacks, AClaimedChestCountsDownEachSecondAndIsFreeAgainAfterItsCoolDown) {
    clock.Set("2026-12-24 10:00:00");
    TimeMgr::SaveTimeClaimReward(Key(PrefKeyDeclare::FreeChestWatchReward));
    clock.Set("2026-12-24 10:00:01");  // the shop opens a second after the claim
    UIShop* shop = ShowShop();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    engine::Node* chest = shop->trPackChestFree;
    EXPECT_FALSE(Available(chest));
    EXPECT_TRUE(Available(shop->trPackGoldFree));  // never claimed
    EXPECT_TRUE(Available(shop->trPackGemFree));
    // The shop opened with 300 - 1 = 299 s left; one stepped second leaves 298 s, which is 4 * 60
    // + 58.
    game.StepSeconds(1.0);
    EXPECT_EQ(Countdown(chest), "04:58");
    game.StepSeconds(1.0);
    EXPECT_EQ(Countdown(chest), "04:57");
    // 298 s have now been stepped in all, leaving 1 s.
    game.StepSeconds(296.0);
    EXPECT_FALSE(Available(chest));
    EXPECT_EQ(Countdown(chest), "00:01");
    game.StepSeconds(2.0);
    EXPECT_TRUE(Available(chest));
}

TEST_F(FreePacks, TheCountdownStartsAtFourFiftyNineOneSecondAfterTheClaim) {
    clock.Set("2026-12-24 10:00:00");
    UIShop* shop = ShowShop();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    // Here the claim falls while the shop is open, so the shop is told to check that key again.
    TimeMgr::SaveTimeClaimReward(Key(PrefKeyDeclare::FreeGoldWatchReward));
    shop->CheckFreeRewardAvailable(PrefKeyDeclare::FreeGoldWatchReward);
    EXPECT_FALSE(Available(shop->trPackGoldFree));
    game.StepSeconds(1.0);
    EXPECT_EQ(Countdown(shop->trPackGoldFree), "04:59");
}

TEST_F(FreePacks, OnALaterDayEveryFreePackIsAvailableAtOnce) {
    clock.Set("2026-12-24 23:59:00");
    for (PrefKeyDeclare key : kFreeKeys) TimeMgr::SaveTimeClaimReward(Key(key));
    // Two minutes are less than the five-minute cool-down, so only the change of date can free the
    // packs.
    clock.Set("2026-12-25 00:01:00");  // two minutes later, past midnight
    UIShop* shop = ShowShop();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    for (engine::Node* pack : {shop->trPackChestFree, shop->trPackGoldFree, shop->trPackGemFree}) EXPECT_TRUE(Available(pack)) << pack->name();
}

TEST_F(FreePacks, WithoutAVideoAFreePackSaysSoAndStaysFree) {
    UIShop* shop = ShowShop();
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    const int gold = PrefsMgr::Gold();
    ButtonOf(shop->trPackGoldFree)->Press();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available!"});
    EXPECT_EQ(PrefsMgr::Gold(), gold);
    // The stored claim is checked as well as the widget: a press without a video must not start
    // the cool-down.
    EXPECT_TRUE(TimeMgr::IsRewardAvailable(Key(PrefKeyDeclare::FreeGoldWatchReward)));
    EXPECT_TRUE(Available(shop->trPackGoldFree));
}

// A video that is watched to the end pays the free pack once, even when the shop was left while it
// played; the shop, shown again, counts the pack down.
TEST(FreePackVideo, AVideoThatEndsAfterTheShopWasLeftStillGrantsAndNeverTwice) {
    InstallQuietLog();
    // Declared before the game, so the clock and the ad source below outlive it when the locals
    // are destroyed in reverse order.
    LocalClock clock;
    clock.Set("2026-12-24 10:00:00");
    HouseAds videos{HouseAdsSettings{.fillRate = 1.f, .errorRate = 0.f, .latency = 0.1f}};
    GameHarness game(ShopOptions(&videos));
    EnterHome(game);
    AdsMgr& ads = *game.root().adsMgr;
    ASSERT_TRUE(game.StepUntil([&] { return ads.CheckAdsLoaded(AdsNetwork::Admob, AdsType::RewardVideo, AdditionAdsType::General); }));

    auto* shop = ui::Popups().Show<UIShop>(UIName::UIShop, CanvasType::CanvasMainHome);
    ASSERT_NE(shop, nullptr) << ui::Popups().lastError();
    game.Step();
    const int gold = PrefsMgr::Gold();
    shop->trPackGoldFree->GetComponent<engine::Button>()->Press();
    ui::Popups().HidePopUp(UIName::UIShop);  // the player leaves while the video plays
    // Plays past the reward point and the overlay's linger, with a second to spare.
    game.StepSeconds(HouseAdOverlay::kRewardSeconds + HouseAdOverlay::kEarnedLinger + 1.0);
    const int freeGold = ui::Data().GetDataPack("freeGold").rewardGold;
    EXPECT_EQ(PrefsMgr::Gold(), gold + freeGold);
    EXPECT_TRUE(ui::Popups().CheckPopupActive(UIName::PopupClaimReward));
    EXPECT_FALSE(TimeMgr::IsRewardAvailable(Key(PrefKeyDeclare::FreeGoldWatchReward)));
    game.StepSeconds(10.0);
    EXPECT_EQ(PrefsMgr::Gold(), gold + freeGold);

    shop = ui::Popups().Show<UIShop>(UIName::UIShop, CanvasType::CanvasMainHome);
    game.Step();
    EXPECT_FALSE(Available(shop->trPackGoldFree));
    EXPECT_NE(Countdown(shop->trPackGoldFree), "05:00");
    // The pack is cooling down, so this press must not lead to another payment, even after a
    // video's length.
    shop->trPackGoldFree->GetComponent<engine::Button>()->Press();
    game.StepSeconds(HouseAdOverlay::kRewardSeconds + 2.0);
    EXPECT_EQ(PrefsMgr::Gold(), gold + freeGold);
}

}  // namespace
}  // namespace shop_test
