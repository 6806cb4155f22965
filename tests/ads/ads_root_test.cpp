// The adverts as the running game has them: the root starts the network once a connection
// appears, and with the house provider a rewarded video really loads, plays on screen and pays.
#include <gtest/gtest.h>

#include "FakeAdsSdk.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/World.h"
#include "services/AdsMgr.h"
#include "services/HouseAdOverlay.h"

using namespace TalvexFramework;

namespace {

constexpr auto kAdmob = AdsNetwork::Admob;
constexpr auto kGeneral = AdditionAdsType::General;

TEST(AdsRootTest, NothingLoadsUntilTheDeviceIsOnline) {
    FakeAdsSdk sdk;
    GameHarness::Options offline;
    offline.online = false;
    offline.adsSdk = &sdk;
    GameHarness game(offline);
    game.StepSeconds(3);
    EXPECT_EQ(sdk.initialized, 0);
    EXPECT_TRUE(sdk.loads.empty());
    EXPECT_FALSE(game.root().adsMgr->CheckAdsLoaded(kAdmob, AdsType::RewardVideo, kGeneral));

    game.network().SetReachable(true);
    game.Step(2);
    EXPECT_EQ(sdk.initialized, 1);
    EXPECT_EQ(sdk.CountOf(AdsType::Interstitial), 1);
    EXPECT_EQ(sdk.CountOf(AdsType::RewardVideo), 1);
}

TEST(AdsRootTest, AHouseVideoLoadsPlaysForFiveSecondsAndPaysOnce) {
    engine::NullRenderDevice device{1920, 1080};
    engine::RenderDevice::SetCurrent(&device);
    GameHarness game;
    AdsMgr& ads = *game.root().adsMgr;
    ASSERT_TRUE(game.StepUntil([&] { return ads.CheckAdsLoaded(kAdmob, AdsType::RewardVideo, kGeneral); }, 60 * 120));

    int rewards = 0;
    ads.ShowAds(kAdmob, AdsType::RewardVideo, kGeneral, [&] { ++rewards; }, nullptr);
    engine::Node* overlay = engine::World::Current().FindRoot("HouseAdOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(ads.CheckAdsLoaded(kAdmob, AdsType::RewardVideo, kGeneral));  // on screen, not ready again
    game.StepSeconds(HouseAdOverlay::kRewardSeconds - 0.1);
    EXPECT_EQ(rewards, 0);
    game.StepSeconds(0.2);
    EXPECT_EQ(rewards, 1);
    game.StepSeconds(HouseAdOverlay::kEarnedLinger + 0.5);
    EXPECT_EQ(engine::World::Current().FindRoot("HouseAdOverlay"), nullptr);
    EXPECT_EQ(rewards, 1);
    // The next video is on its way.
    EXPECT_TRUE(game.StepUntil([&] { return ads.CheckAdsLoaded(kAdmob, AdsType::RewardVideo, kGeneral); }, 60 * 120));
    engine::RenderDevice::SetCurrent(nullptr);
}

}  // namespace
