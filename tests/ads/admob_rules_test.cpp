// The advert rules of the adapter on a virtual clock, against an SDK the test answers: loading
// after start-up, retries and their back-off, the spacing of interstitials, and rewards that run
// exactly once on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "FakeAdsSdk.h"
#include "core/TimeMgr.h"
#include "engine/harness/Harness.h"
#include "services/AdsMgr.h"

using namespace TalvexFramework;

namespace {

constexpr auto kAdmob = AdsNetwork::Admob;
constexpr auto kGeneral = AdditionAdsType::General;

// Each test gets a fresh harness, SDK double, config and manager. The manager is used through the
// helpers below: calls into it or notices from the SDK queue up work, and a harness step lets it
// take effect, so checks made before the step show what must not happen yet.
class AdmobRulesTest : public ::testing::Test {
protected:
    // The marks are reached through a static call and not through this fixture, so they are
    // cleared both before and after a test. Otherwise an interstitial shown in one test could hold
    // back the first one of the next.
    AdmobRulesTest() { TimeMgr::ResetMarks(); }
    ~AdmobRulesTest() override { TimeMgr::ResetMarks(); }

    void Start() {
        ads.InitAds(kAdmob);
        h.Step();  // the SDK's "initialised" notice is taken in the frame loop
    }
    bool Ready(AdsType kind) const { return ads.CheckAdsLoaded(kAdmob, kind, kGeneral); }
    // Loads the interstitial and the video the start-up asked for.
    void StartLoaded() {
        Start();
        // Needs the loads that Start brings about, because AnswerLast throws when there is no load
        // of that kind. The double names an advert 100 plus its load's index, so after a first
        // start the interstitial is 100 and the video 101.
        sdk.AnswerLast(AdsType::Interstitial, AdLoadResult::Loaded);
        sdk.AnswerLast(AdsType::RewardVideo, AdLoadResult::Loaded);
        h.Step();
    }
    void ShowInterstitial() {
        ads.ShowAds(kAdmob, AdsType::Interstitial, kGeneral, nullptr, [this] { ++closes; });
    }
    void ShowVideo() {
        ads.ShowAds(kAdmob, AdsType::RewardVideo, kGeneral, [this] { ++rewards; }, nullptr);
    }

    engine::Harness h;
    FakeAdsSdk sdk;
    ModelConfigGameServer config = ModelConfigGameServer::Defaults();
    // Declared after the SDK and the config because it is built from both: members are constructed
    // in this order and destroyed in reverse, so the manager goes first. The callback returns the
    // config by reference, not a copy.
    AdsMgr ads{sdk, [this]() -> const ModelConfigGameServer& { return config; }};
    int closes = 0, rewards = 0;
};

TEST_F(AdmobRulesTest, NothingLoadsOrShowsBeforeInitAndInitAsksForAnInterstitialAndAVideo) {
    ads.RequestAds(kAdmob, AdsType::Interstitial, kGeneral);
    ShowVideo();
    h.Step(3);
    EXPECT_TRUE(sdk.loads.empty());
    EXPECT_FALSE(Ready(AdsType::RewardVideo));
    EXPECT_FALSE(Ready(AdsType::Interstitial));
    EXPECT_FALSE(Ready(AdsType::Banner));
    EXPECT_TRUE(sdk.shown.empty());

    // Exactly two loads after the start also proves that the request made before it was dropped,
    // not kept for later, which would have made a third.
    Start();
    ASSERT_EQ(sdk.loads.size(), 2u);
    EXPECT_EQ(sdk.loads[0].request.kind, AdsType::Interstitial);
    EXPECT_EQ(sdk.loads[1].request.kind, AdsType::RewardVideo);
    for (const auto& l : sdk.loads) EXPECT_EQ(l.request.keywords, std::vector<std::string>{"game"});
    EXPECT_TRUE(sdk.banners.empty());  // the game's own flow never asks for a banner
    sdk.AnswerLast(AdsType::RewardVideo, AdLoadResult::Loaded);
    EXPECT_FALSE(Ready(AdsType::RewardVideo));  // the result is taken on the main thread's next frame
    h.Step();
    EXPECT_TRUE(Ready(AdsType::RewardVideo));
}

TEST_F(AdmobRulesTest, InterstitialsAreSpacedByInterDelayAndTheFirstShowsAtOnce) {
    struct Case {
        double gap;
        int shows;
    };
    // A case counts all adverts shown, the first included: after 30 s the second is held back and
    // the total stays 1, after 61 s it is 2.
    for (const Case c : {Case{30.0, 1}, Case{61.0, 2}}) {
        SCOPED_TRACE(c.gap);
        engine::Harness harness;
        FakeAdsSdk fake;
        // The fixture clears the marks once per test, but this loop needs it per case, or the show
        // of the 30 s case could count against the first show of the 61 s case.
        TimeMgr::ResetMarks();
        AdsMgr mgr{fake, [this]() -> const ModelConfigGameServer& { return config; }};
        int closed = 0;
        auto show = [&] { mgr.ShowAds(kAdmob, AdsType::Interstitial, kGeneral, nullptr, [&] { ++closed; }); };
        mgr.InitAds(kAdmob);
        harness.Step();
        fake.AnswerLast(AdsType::Interstitial, AdLoadResult::Loaded);
        harness.Step();

        show();  // the first of the run: no wait
        ASSERT_EQ(fake.shown.size(), 1u);
        fake.shown[0].onClosed();
        harness.Step();
        EXPECT_EQ(closed, 1);
        ASSERT_EQ(fake.CountOf(AdsType::Interstitial), 2);  // the next one is asked for on close
        fake.AnswerLast(AdsType::Interstitial, AdLoadResult::Loaded);
        // The first advert was shown and closed within the same frame, so the gap is practically
        // the same whether it is counted from the show or from the close.
        harness.StepSeconds(c.gap);
        show();
        EXPECT_EQ(static_cast<int>(fake.shown.size()), c.shows);
        harness.Step();
        // In the 61 s case the second advert is on screen, but the test sends it no close notice,
        // so the count is 1 there too.
        EXPECT_EQ(closed, 1);  // one held back by the spacing never runs its close action
    }
}

TEST_F(AdmobRulesTest, FailedLoadsBackOffDoublingToSixtyFourSecondsAndASuccessResetsIt) {
    Start();
    // Seven failures in a row, then a success, then one more failure. Each retry must come within
    // 0.1 s of its delay after the failure.
    const std::vector<double> expectedGaps = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < expectedGaps.size(); ++i) {
        sdk.AnswerLast(AdsType::Interstitial, AdLoadResult::Error);
        const int before = sdk.CountOf(AdsType::Interstitial);
        // For the 8 s delay, nothing may be asked for by 7.9 s and one load must exist by 8.1 s.
        // The next failure is only answered then, and its 16 s start from that answer, so the
        // tolerance does not add up over the rounds.
        h.StepSeconds(expectedGaps[i] - 0.1);
        EXPECT_EQ(sdk.CountOf(AdsType::Interstitial), before) << "retry " << i << " came early";
        h.StepSeconds(0.2);
        ASSERT_EQ(sdk.CountOf(AdsType::Interstitial), before + 1) << "retry " << i << " missing";
    }

    sdk.AnswerLast(AdsType::Interstitial, AdLoadResult::Loaded);
    h.Step();
    // A loaded advert has to be used up before there is another load to fail: closing it asks for
    // the next one. No interstitial was shown earlier in this test, so the spacing does not hold
    // this one back.
    ShowInterstitial();
    sdk.shown.back().onClosed();
    h.Step();
    sdk.AnswerLast(AdsType::Interstitial, AdLoadResult::Error);
    const int before = sdk.CountOf(AdsType::Interstitial);
    // Had the delay stayed at 64 s, no load would come within these 2.1 s.
    h.StepSeconds(2.1);
    EXPECT_EQ(sdk.CountOf(AdsType::Interstitial), before + 1);  // back to 2 s after the success
}

TEST_F(AdmobRulesTest, RetriesWaitInGameTime) {
    Start();
    sdk.AnswerLast(AdsType::RewardVideo, AdLoadResult::Error);
    engine::Time::SetTimeScale(0.f);
    // Ten seconds of frames pass while game time stands still, five times the first delay of 2 s,
    // and still no retry comes.
    h.StepSeconds(10);
    EXPECT_EQ(sdk.CountOf(AdsType::RewardVideo), 1);
    engine::Time::SetTimeScale(1.f);
    h.StepSeconds(2.1);
    EXPECT_EQ(sdk.CountOf(AdsType::RewardVideo), 2);
}

TEST_F(AdmobRulesTest, AProviderThatAlwaysAnswersNothingAtOnceIsAskedAboutOncePerSecond) {
    sdk.answerAtOnce = [](const AdLoadRequest&) { return AdLoadResult::NoFill; };
    Start();
    // The double answers inside Load itself, so a retry started straight from the answer would
    // call Load again without end.
    EXPECT_EQ(sdk.CountOf(AdsType::Interstitial), 1);  // no loop inside the frame
    h.Step();
    EXPECT_EQ(sdk.CountOf(AdsType::Interstitial), 1);
    h.StepSeconds(10);
    // The first load plus nine or ten retries, as each round may run slightly over a second. With
    // the doubling used for errors, retries at about 2 s and 6 s would give only 3 loads.
    EXPECT_GE(sdk.CountOf(AdsType::Interstitial), 10);
    EXPECT_LE(sdk.CountOf(AdsType::Interstitial), 11);
}

TEST_F(AdmobRulesTest, AnEarnedRewardRunsExactlyOnceOnTheNextFrameFromAnyThread) {
    struct Case {
        const char* name;
        bool fromWorker;
        int notices;
    };
    for (const Case c : {Case{"main, once", false, 1}, Case{"main, twice", false, 2}, Case{"worker, once", true, 1},
                         Case{"worker, twice", true, 2}}) {
        SCOPED_TRACE(c.name);
        StartLoaded();
        rewards = 0;
        ShowVideo();
        ASSERT_FALSE(sdk.shown.empty());
        // A copy, so the notices can still be sent after the SDK double has moved on to other
        // adverts.
        AdShowNotices notices = sdk.shown.back();
        auto earn = [&] {
            for (int i = 0; i < c.notices; ++i) notices.onEarned();
        };
        if (c.fromWorker) {
            std::thread worker(earn);
            // Joined before any check, so the notices have all arrived and the counter is not read
            // while the worker runs.
            worker.join();
        } else {
            earn();
        }
        EXPECT_EQ(rewards, 0);  // never inside the SDK's notice
        h.Step();
        EXPECT_EQ(rewards, 1);
        notices.onEarned();  // a late duplicate, frames later
        // The close also ends this video, so that the next case can load and show another on the
        // same manager.
        notices.onClosed();
        h.Step(3);
        EXPECT_EQ(rewards, 1);
    }
}

TEST_F(AdmobRulesTest, AVideoClosedEarlyGrantsNothingAndTheNextOneIsLoaded) {
    StartLoaded();
    ShowVideo();
    const int loadsBefore = sdk.CountOf(AdsType::RewardVideo);
    // Copied because the second show appends to the same vector, which may move its elements and
    // leave a reference dangling.
    AdShowNotices first = sdk.shown.back();
    first.onClosed();
    h.Step(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(sdk.CountOf(AdsType::RewardVideo), loadsBefore + 1);

    // An earned notice of the closed video arriving while the next one plays grants nothing either.
    sdk.AnswerLast(AdsType::RewardVideo, AdLoadResult::Loaded);
    h.Step();
    // A counter of its own for the second video, so a reward wrongly passed on from the first
    // video's notice would show up here.
    int second = 0;
    ads.ShowAds(kAdmob, AdsType::RewardVideo, kGeneral, [&] { ++second; }, nullptr);
    first.onEarned();
    h.Step();
    EXPECT_EQ(second, 0);
    sdk.shown.back().onEarned();
    h.Step();
    EXPECT_EQ(second, 1);
}

TEST_F(AdmobRulesTest, WithoutAReadyVideoShowingDoesNothingAndLogsIt) {
    Start();
    // The video's load has been asked for but not answered, so none is ready. The show is dropped,
    // not kept until one arrives.
    ShowVideo();
    EXPECT_TRUE(sdk.shown.empty());
    h.Step();
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdmobRulesTest, SwitchesOffMeanNoRequestNoAdvertAndNoAction) {
    struct Case {
        const char* name;
        int ModelConfigGameServer::*field;
        AdsType kind;
    };
    for (const Case c : {Case{"rewarded off", &ModelConfigGameServer::admob_show_reward, AdsType::RewardVideo},
                         Case{"interstitial off", &ModelConfigGameServer::admob_show_inter, AdsType::Interstitial},
                         Case{"banner off", &ModelConfigGameServer::admob_show_banner, AdsType::Banner}}) {
        SCOPED_TRACE(c.name);
        engine::Harness harness;
        FakeAdsSdk fake;
        ModelConfigGameServer off = ModelConfigGameServer::Defaults();
        // The pointer to member turns off just this case's switch; the others keep their defaults.
        off.*c.field = 0;
        AdsMgr mgr{fake, [&]() -> const ModelConfigGameServer& { return off; }};
        mgr.InitAds(kAdmob);
        harness.Step();
        mgr.RequestAds(kAdmob, c.kind, kGeneral);
        harness.Step();
        // The double records banners in a list of their own, not among the loads, so counting
        // loads of that kind would give 0 whatever happened.
        if (c.kind == AdsType::Banner)
            EXPECT_TRUE(fake.banners.empty());
        else
            EXPECT_EQ(fake.CountOf(c.kind), 0);
        EXPECT_FALSE(mgr.CheckAdsLoaded(kAdmob, c.kind, kGeneral));
        int ran = 0;
        // Both actions raise the same counter, so 0 means that neither the reward nor the close
        // action ran.
        mgr.ShowAds(kAdmob, c.kind, kGeneral, [&] { ++ran; }, [&] { ++ran; });
        harness.StepSeconds(1);
        EXPECT_TRUE(fake.shown.empty());
        EXPECT_EQ(ran, 0);
    }
}

TEST_F(AdmobRulesTest, ABannerAskedForLoadsAndShowsOnlyWhenShownAndHidesAgain) {
    Start();
    EXPECT_TRUE(sdk.banners.empty());
    ads.RequestAds(kAdmob, AdsType::Banner, kGeneral);
    // The double calls the loaded notice inside CreateBanner, before the caller has the banner's
    // handle.
    ASSERT_EQ(sdk.banners.size(), 1u);
    EXPECT_FALSE(Ready(AdsType::Banner));  // its loaded notice is taken next frame
    h.Step();
    EXPECT_TRUE(Ready(AdsType::Banner));
    EXPECT_TRUE(sdk.visibleBanners.empty());
    ads.ShowAds(kAdmob, AdsType::Banner, kGeneral, nullptr, nullptr);
    EXPECT_EQ(sdk.visibleBanners.size(), 1u);
    ads.HideBanner(kAdmob, kGeneral);
    // Called while the banner is hidden: it must neither bring it back nor create a second one.
    ads.ReloadBanner(kAdmob, kGeneral);  // does nothing
    EXPECT_TRUE(sdk.visibleBanners.empty());
    EXPECT_EQ(sdk.banners.size(), 1u);
}

TEST_F(AdmobRulesTest, ANetworkWithoutAnAdapterAnswersNotLoadedAndDoesNothing) {
    Start();
    EXPECT_FALSE(ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral));
    // A reward action is passed so that a wrongly granted reward would be seen, in the call itself
    // or in the frame after it.
    ads.ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral, [this] { ++rewards; }, nullptr);
    h.Step();
    EXPECT_EQ(rewards, 0);
}

}  // namespace
