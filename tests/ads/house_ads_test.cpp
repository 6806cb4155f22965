// The house-advert provider: loads that take their latency and fail or find nothing by its
// settings, and the overlay that shows an advert above every layer, takes every touch beneath it,
// and runs on real time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/harness/Harness.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Sprite.h"
#include "services/HouseAdCreatives.h"
#include "services/HouseAdOverlay.h"
#include "services/HouseAds.h"

using namespace TalvexFramework;

namespace {

// Members are built before the constructor body runs and destroyed after the destructor body, so
// the device and the harness exist for as long as the device is the current one.
class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() {
        engine::Screen::Reset();
        engine::RenderDevice::SetCurrent(&device);
    }
    // The tests stop the clock, and a failed assertion can leave a test before it restores the
    // scale, so it is put back here. The device must stop being current before the member itself
    // is destroyed, or the engine would keep a dangling pointer.
    ~HouseAdsTest() override {
        engine::Time::SetTimeScale(1.f);
        engine::RenderDevice::SetCurrent(nullptr);
        engine::Screen::Reset();
    }

    // Full fill and no errors make the outcome certain, so tests about the overlay never depend on
    // a draw. They can pass a latency of 0 to skip the wait.
    static HouseAdsSettings Always(float latency = 1.5f) {
        HouseAdsSettings s;
        s.fillRate = 1.f;
        s.errorRate = 0.f;
        s.latency = latency;
        return s;
    }
    // Loads one advert of this kind and waits until it is ready.
    AdHandle LoadReady(HouseAds& ads, AdsType kind) {
        // Zero means no answer yet, so the wait below relies on a loaded advert having a handle
        // other than 0. If the limit runs out, the expectation fails and the caller gets 0.
        AdHandle handle = 0;
        ads.Load({kind, "", {"game"}}, [&](AdLoadResult r, AdHandle ad) {
            EXPECT_EQ(r, AdLoadResult::Loaded);
            handle = ad;
        });
        EXPECT_TRUE(h.StepUntil([&] { return handle != 0; }, 600));
        return handle;
    }
    // Asks the provider afresh at each call and gives null while no advert is up. A pointer kept
    // from here must not be used once the overlay has shrunk away.
    HouseAdOverlay* Overlay(HouseAds& ads) {
        engine::Node* n = ads.overlay();
        return n ? n->GetComponent<HouseAdOverlay>() : nullptr;
    }

    engine::NullRenderDevice device{1920, 1080};
    engine::Harness h;
    int earned = 0, closed = 0;
    // The first callback counts rewards and the second counts closings. Both write to the
    // fixture's counters, so adverts shown in the same test add up unless the test resets them.
    AdShowNotices Notices() {
        return {[this] { ++earned; }, [this] { ++closed; }};
    }
};

TEST_F(HouseAdsTest, ALoadTakesItsLatencyAndItsOutcomeFollowsTheRates) {
    struct Case {
        const char* name;
        float fill, errors;
        AdLoadResult expected;
    };
    // The error case keeps a full fill rate, which shows that an error wins over a fill.
    for (const Case c : {Case{"filled", 1.f, 0.f, AdLoadResult::Loaded}, Case{"no fill", 0.f, 0.f, AdLoadResult::NoFill},
                         Case{"error", 1.f, 1.f, AdLoadResult::Error}}) {
        SCOPED_TRACE(c.name);
        HouseAdsSettings s;
        s.fillRate = c.fill;
        s.errorRate = c.errors;
        s.latency = 1.5f;
        HouseAds ads(s);
        int answers = 0;
        AdLoadResult result{};
        AdHandle handle = 0;
        ads.Load({AdsType::RewardVideo, "", {}}, [&](AdLoadResult r, AdHandle ad) {
            ++answers;
            result = r;
            handle = ad;
        });
        engine::Time::SetTimeScale(0.f);  // loads run on real time: a paused game does not hold them
        // 1.4 s is just short of the 1.5 s latency, and the 0.2 s after it reaches 1.6 s, so the
        // answer has to fall between the two checks.
        h.StepSeconds(1.4);
        EXPECT_EQ(answers, 0);
        h.StepSeconds(0.2);
        ASSERT_EQ(answers, 1);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(ads.CanShow(handle), c.expected == AdLoadResult::Loaded);
        engine::Time::SetTimeScale(1.f);
    }
}

TEST_F(HouseAdsTest, RatesMixAsSet) {
    HouseAdsSettings s;
    s.fillRate = 0.5f;
    s.errorRate = 0.2f;
    s.latency = 0.f;
    HouseAds ads(s);
    int counts[3] = {};
    // The error is decided first and the fill applies to what is left: 1000 loads at 0.2 give
    // about 200 errors, and the other 800 split at 0.5 into 400 and 400. The margins are close to
    // four standard deviations, so chance alone rarely breaks them. The results index the array
    // directly, so their values must stay within 0 to 2.
    for (int i = 0; i < 1000; ++i) ads.Load({AdsType::Interstitial, "", {}}, [&](AdLoadResult r, AdHandle) { ++counts[int(r)]; });
    h.Step();
    EXPECT_NEAR(counts[int(AdLoadResult::Error)], 200, 50);
    EXPECT_NEAR(counts[int(AdLoadResult::Loaded)], 400, 60);
    EXPECT_NEAR(counts[int(AdLoadResult::NoFill)], 400, 60);
}

TEST_F(HouseAdsTest, SettingsComeFromTheEnvironmentAndBadValuesKeepTheDefaults) {
    // The last argument replaces any value already set on the machine running the test.
    setenv("MORROWFEN_HOUSE_ADS_FILL_RATE", "0.25", 1);
    setenv("MORROWFEN_HOUSE_ADS_ERROR_RATE", "1.5", 1);  // out of range
    setenv("MORROWFEN_HOUSE_ADS_LATENCY", "two", 1);     // not a number
    const HouseAdsSettings s = HouseAdsSettings::FromEnvironment();
    // Cleared before the checks, so that no later test in the same process reads these values.
    unsetenv("MORROWFEN_HOUSE_ADS_FILL_RATE");
    unsetenv("MORROWFEN_HOUSE_ADS_ERROR_RATE");
    unsetenv("MORROWFEN_HOUSE_ADS_LATENCY");
    EXPECT_FLOAT_EQ(s.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.errorRate, HouseAdsSettings{}.errorRate);
    EXPECT_FLOAT_EQ(s.latency, HouseAdsSettings{}.latency);
    // The defaults let a player really see a video.
    EXPECT_GE(HouseAdsSettings{}.fillRate * (1.f - HouseAdsSettings{}.errorRate), 0.8f);
}

TEST_F(HouseAdsTest, AnInterstitialSitsAboveEveryLayerAndClosesOnlyAfterThreeSecondsOfRealTime) {
    HouseAds ads(Always());
    const AdHandle ad = LoadReady(ads, AdsType::Interstitial);
    ads.Show(ad, Notices());
    HouseAdOverlay* overlay = Overlay(ads);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->node()->GetComponent<engine::Canvas>()->sortingOrder, HouseAdOverlay::kSortingOrder);
    EXPECT_FALSE(ads.CanShow(ad));  // shown once

    engine::Time::SetTimeScale(0.f);
    // Stops just short of the three seconds. The single step and the 0.2 s further down carry the
    // total past them, to about 3.1 s.
    h.StepSeconds(2.9);
    EXPECT_FALSE(overlay->node()->Find("bt_close")->activeSelf());
    overlay->Close();  // too early: nothing happens
    h.Step();
    EXPECT_EQ(closed, 0);
    ASSERT_NE(ads.overlay(), nullptr);
    h.StepSeconds(0.2);
    engine::Node* button = overlay->node()->Find("bt_close");
    ASSERT_TRUE(button->activeInHierarchy());
    button->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(closed, 0);  // it shrinks away first
    // The extra 0.05 s covers the rounding of the closing animation to whole frames.
    h.StepSeconds(HouseAdOverlay::kCloseSeconds + 0.05);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(earned, 0);
    // The closed notice may come before the overlay's node is gone, so one more frame passes
    // before the provider is asked again.
    h.Step();
    EXPECT_EQ(ads.overlay(), nullptr);
}

TEST_F(HouseAdsTest, ARewardedVideoEarnsWhenItsCountdownEndsAndNothingWhenClosedEarly) {
    struct Case {
        const char* name;
        double closeAt;  // < 0: watch to the end
        int earned;
    };
    // Unlike the interstitial, a video may be closed at any moment, even at 0 s; the price is the
    // reward.
    for (const Case c : {Case{"watched", -1.0, 1}, Case{"closed at 4.9 s", 4.9, 0}, Case{"closed at once", 0.0, 0}}) {
        SCOPED_TRACE(c.name);
        earned = closed = 0;
        HouseAds ads(Always(0.f));
        const AdHandle ad = LoadReady(ads, AdsType::RewardVideo);
        ads.Show(ad, Notices());
        HouseAdOverlay* overlay = Overlay(ads);
        ASSERT_NE(overlay, nullptr);
        engine::Time::SetTimeScale(0.f);  // the countdown runs on real time
        if (c.closeAt >= 0) {
            h.StepSeconds(c.closeAt);
            overlay->Close();
        }
        // Long enough for the whole countdown, the linger and the closing together. After an early
        // close the same wait shows that the abandoned countdown does not pay later.
        h.StepSeconds(HouseAdOverlay::kRewardSeconds + HouseAdOverlay::kEarnedLinger + HouseAdOverlay::kCloseSeconds + 0.2);
        EXPECT_EQ(earned, c.earned);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(ads.overlay(), nullptr);
        engine::Time::SetTimeScale(1.f);
    }
}

TEST_F(HouseAdsTest, TheOverlayTakesEveryTouchBeneathIt) {
    engine::ScriptedInput script(h.world());
    engine::Node* screen = engine::Node::Create("CanvasPopupGeneral");
    auto* canvas = screen->AddComponent<engine::Canvas>();
    // An ordinary popup layer, which the overlay has to beat by its sorting order.
    canvas->sortingOrder = 500;
    canvas->Refresh();
    engine::Node* b = engine::Node::Create("bt_home", screen);
    auto* rt = b->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({400, 200});
    b->AddComponent<engine::Image>();
    int clicks = 0;
    b->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // The middle of the 1920x1080 screen, where the button lies.
    const glm::vec2 centre{960, 540};

    HouseAds ads(Always(0.f));
    ads.Show(LoadReady(ads, AdsType::RewardVideo), Notices());
    h.Step();
    script.Tap(centre);
    h.Step(4);
    EXPECT_EQ(clicks, 0);

    Overlay(ads)->Close();
    script.Tap(centre);  // still taken while it shrinks away
    h.Step(4);
    EXPECT_EQ(clicks, 0);
    h.StepSeconds(HouseAdOverlay::kCloseSeconds);
    // This tap must get through. It proves that the button was within reach all along, so the
    // zeros above are the overlay's doing.
    script.Tap(centre);
    h.Step(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HouseAdsTest, EveryCreativesArtShips) {
    // With an empty list the loop would check nothing and the test would still pass.
    ASSERT_FALSE(HouseAdCreatives().empty());
    for (const HouseAdCreative& c : HouseAdCreatives()) {
        SCOPED_TRACE(std::string(c.headline));
        EXPECT_FALSE(c.art.empty());
        for (std::string_view sprite : c.art) EXPECT_NE(engine::Sprites::LoadNamed(sprite), nullptr) << sprite;
    }
}

TEST_F(HouseAdsTest, OneAdvertAtATime) {
    HouseAds ads(Always(0.f));
    // Both adverts are ready before either is shown, so the second can only be refused because the
    // first is up.
    const AdHandle first = LoadReady(ads, AdsType::Interstitial);
    const AdHandle second = LoadReady(ads, AdsType::RewardVideo);
    ads.Show(first, Notices());
    EXPECT_FALSE(ads.CanShow(second));
    ads.Show(second, Notices());
    // Six seconds also take the interstitial past its three-second delay, without which the Close
    // below would be ignored.
    h.StepSeconds(6);
    EXPECT_EQ(earned, 0);  // the video never started under the interstitial
    Overlay(ads)->Close();
    h.StepSeconds(HouseAdOverlay::kCloseSeconds + 0.05);
    EXPECT_TRUE(ads.CanShow(second));  // and is still there for later
}

}  // namespace
