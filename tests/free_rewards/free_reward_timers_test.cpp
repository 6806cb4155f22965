// The free-reward rules of the shop: a reward is available again on a new calendar day, otherwise
// after its five-minute cool-down; the cool-down never waits longer than five minutes, also with
// the clock set back; a damaged claim date reads as never claimed. The local clock is a test clock
// and the countdown runs on the harness's virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuietLog.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/TimeMgr.h"
#include "engine/platform/SettingsStore.h"
#include "engine/time/Time.h"
#include "persistence/DateTime.h"
#include "persistence/PrefsMgr.h"

using namespace TalvexFramework;

namespace {

const std::string kGold = "FreeGoldWathReward";
const std::string kChest = "FreeChestWathReward";

DateTime At(int y, int mo, int d, int h, int mi, int s) { return DateTime{y, mo, d, h, mi, s}; }

// A root on the virtual clock, a local clock the test sets, and the claims it stores.
class FreeRewards : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<GameHarness>();
        TimeMgr::SetLocalClock([this] { return now_; });
    }
    void TearDown() override {
        TimeMgr::SetLocalClock({});
        game_.reset();
        InstallQuietLog();
    }
    void SetNow(const DateTime& t, double fraction = 0.0) { now_ = TimeMgr::LocalSecondsOf(t) + fraction; }
    void Claim(const std::string& key, const DateTime& t) {
        SetNow(t);
        TimeMgr::SaveTimeClaimReward(key);
    }
    // Runs the countdown of `key` with steps of 1 s to its end and answers what it reported.
    struct Run {
        std::vector<float> steps;
        int done = 0;
        bool handle = false;
        double seconds = 0;  // game time from the start until done
    };
    Run CountDown(const std::string& key) {
        Run r;
        const double start = engine::Time::timeAsDouble();
        auto h = TimeMgr::CheckCountDown(
            key, 1.f, [&r](float left) { r.steps.push_back(left); },
            [&r, start] {
                ++r.done;
                r.seconds = engine::Time::timeAsDouble() - start;
            });
        r.handle = static_cast<bool>(h);
        game_->StepUntil([&r] { return r.done > 0; }, 60 * 400);
        return r;
    }

    std::unique_ptr<GameHarness> game_;
    double now_ = 0;
};

TEST_F(FreeRewards, NeverClaimedIsAvailableWithoutACountdown) {
    SetNow(At(2026, 3, 14, 10, 0, 0));
    EXPECT_TRUE(TimeMgr::IsRewardAvailable(kGold));
    const Run r = CountDown(kGold);
    EXPECT_FALSE(r.handle);
    EXPECT_EQ(r.done, 1);
    EXPECT_TRUE(r.steps.empty());
}

TEST_F(FreeRewards, AClaimCoolsDownFiveMinutesOnTheSameDay) {
    Claim(kChest, At(2026, 3, 14, 10, 0, 0));
    SetNow(At(2026, 3, 14, 10, 0, 1));
    EXPECT_FALSE(TimeMgr::IsRewardAvailable(kChest));
    EXPECT_EQ(TimeMgr::FormatCountDown(static_cast<float>(TimeMgr::RemainingCountDown(PrefKeyDeclare::FreeChestWatchReward))),
              "04:59");
    const Run r = CountDown(kChest);
    ASSERT_TRUE(r.handle);
    ASSERT_EQ(r.steps.size(), 299u);
    EXPECT_FLOAT_EQ(r.steps.front(), 298.f);
    EXPECT_FLOAT_EQ(r.steps.back(), 0.f);
    EXPECT_EQ(r.done, 1);
    EXPECT_NEAR(r.seconds, 299.0, 0.05);
    // The day rule alone decides availability: later the same day it is still "not available",
    // and the countdown (over now) is what hands the button back.
    SetNow(At(2026, 3, 14, 10, 6, 0));
    EXPECT_FALSE(TimeMgr::IsRewardAvailable(kChest));
    EXPECT_FALSE(CountDown(kChest).handle);
}

TEST_F(FreeRewards, ClaimedAlmostFiveMinutesAgoTakesOneStepToMinusAHalf) {
    Claim(kGold, At(2026, 3, 14, 10, 0, 0));
    SetNow(At(2026, 3, 14, 10, 4, 59), 0.5);
    const Run r = CountDown(kGold);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_FLOAT_EQ(r.steps[0], -0.5f);
    EXPECT_EQ(r.done, 1);
    EXPECT_NEAR(r.seconds, 1.0, 0.05);
    EXPECT_EQ(TimeMgr::FormatCountDown(r.steps[0]), "00:00");
}

TEST_F(FreeRewards, ANewCalendarDayMakesItAvailableAtOnce) {
    Claim(kGold, At(2026, 3, 14, 23, 59, 0));
    SetNow(At(2026, 3, 15, 0, 1, 0));
    EXPECT_TRUE(TimeMgr::IsRewardAvailable(kGold));
    // Month and year boundaries count as a new day too.
    Claim(kGold, At(2026, 12, 31, 23, 59, 59));
    SetNow(At(2027, 1, 1, 0, 0, 0));
    EXPECT_TRUE(TimeMgr::IsRewardAvailable(kGold));
    Claim(kGold, At(2026, 1, 14, 12, 0, 0));
    SetNow(At(2026, 2, 14, 12, 0, 0));
    EXPECT_TRUE(TimeMgr::IsRewardAvailable(kGold));
}

TEST_F(FreeRewards, AClockSetBackIsNotAvailableAndNeverWaitsMoreThanTheCoolDown) {
    struct Case {
        const char* what;
        DateTime now;
    } cases[] = {
        {"an hour back", At(2026, 3, 14, 9, 0, 0)},
        {"two days back", At(2026, 3, 12, 10, 0, 0)},
        {"a second back", At(2026, 3, 14, 9, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Claim(kGold, At(2026, 3, 14, 10, 0, 0));
        SetNow(c.now);
        EXPECT_FALSE(TimeMgr::IsRewardAvailable(kGold));
        EXPECT_DOUBLE_EQ(TimeMgr::RemainingCountDown(PrefKeyDeclare::FreeGoldWatchReward), 300.0);
        const Run r = CountDown(kGold);
        EXPECT_EQ(r.done, 1);
        EXPECT_LE(r.seconds, 300.05);
        EXPECT_EQ(TimeMgr::FormatCountDown(r.steps.front()), "04:59");
    }
}

TEST_F(FreeRewards, ADamagedClaimDateReadsAsNeverClaimed) {
    SetNow(At(2026, 3, 14, 10, 0, 0));
    std::vector<std::string> log;
    engine::SetLogSink([&log](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
    for (const char* text : {"yesterday", "2026-02-30 10:00:00", "", "2026-03-14T10:00:00"}) {
        SCOPED_TRACE(text);
        game_->store().SetString(kGold, text);
        log.clear();
        EXPECT_TRUE(TimeMgr::IsRewardAvailable(kGold));
        EXPECT_FALSE(CountDown(kGold).handle);
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log[0].find("'FreeGoldWathReward' holds no date"), std::string::npos) << log[0];
    }
}

TEST_F(FreeRewards, KeysAreNamedByStoredTextOrMemberAndUnknownOnesDoNothing) {
    Claim("FreeGemWatchReward", At(2026, 3, 14, 10, 0, 0));
    EXPECT_EQ(game_->store().GetString("FreeGemWathReward"), "2026-03-14 10:00:00");
    SetNow(At(2026, 3, 14, 10, 1, 0));
    EXPECT_FALSE(TimeMgr::IsRewardAvailable("FreeGemWathReward"));

    int done = 0;
    EXPECT_FALSE(TimeMgr::IsRewardAvailable("FreeSwordReward"));
    EXPECT_FALSE(TimeMgr::CheckCountDown("FreeSwordReward", 1.f, {}, [&] { ++done; }));
    TimeMgr::SaveTimeClaimReward("FreeSwordReward");
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(game_->store().HasKey("FreeSwordReward"));
}

TEST(FreeRewardLabel, MinutesAndSecondsTruncatedTwoDigitsEach) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{299.5f, "04:59"}, {300.f, "05:00"}, {59.99f, "00:59"}, {0.4f, "00:00"}, {-0.5f, "00:00"}, {61.f, "01:01"}};
    for (auto& c : cases) EXPECT_EQ(TimeMgr::FormatCountDown(c.seconds), c.text) << c.seconds;
}

TEST(LocalCalendar, DateTimesRoundTripThroughLocalSeconds) {
    for (const DateTime& t : {DateTime::MinValue(), DateTime{1970, 1, 1, 0, 0, 0}, DateTime{2024, 2, 29, 23, 59, 59},
                              DateTime{9999, 12, 31, 23, 59, 59}, DateTime{1969, 12, 31, 12, 30, 15}}) {
        EXPECT_EQ(TimeMgr::DateTimeOf(TimeMgr::LocalSecondsOf(t)), t) << t.ToText();
        EXPECT_EQ(TimeMgr::DateTimeOf(TimeMgr::LocalSecondsOf(t) + 0.75), t) << t.ToText();
    }
    EXPECT_DOUBLE_EQ(TimeMgr::LocalSecondsOf(DateTime{2026, 3, 15, 0, 0, 0}) -
                         TimeMgr::LocalSecondsOf(DateTime{2026, 3, 14, 23, 59, 0}),
                     60.0);
}

}  // namespace
