// The root's timing services: the stepped countdown, the game-time delay that a pause holds and a
// handle cancels, and the wall-clock delay that neither stops.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "engine/time/Time.h"

using namespace TalvexFramework;

namespace {

// Holds what the countdown tests share: the reported remainders in order and the number of times
// done was called. The harness steps 60 frames to the second.
class TimingTest : public ::testing::Test {
protected:
    GameHarness game;
    // Has to stay below game, as members are initialised in the order of their declaration.
    GameMgr& root = game.root();
    std::vector<float> steps;
    int done = 0;

    // The callbacks write to this fixture's members. A test that starts a second countdown must
    // set done back to 0 first, or the check inside the callback fails.
    engine::RoutineHandle CountDown(float interval, float step) {
        return root.ieCountDown(
            interval, step, [this](float remaining) { steps.push_back(remaining); },
            [this] {
                // Done comes once, after every step.
                EXPECT_EQ(done, 0);
                ++done;
            });
    }
};

TEST_F(TimingTest, CountDownOf300ReportsEverySecondDownToZero) {
    auto handle = CountDown(300.f, 1.f);
    EXPECT_TRUE(steps.empty());  // the first report comes one step after the start
    game.Step(59);
    EXPECT_TRUE(steps.empty());
    game.Step(1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], 299.f);
    // One second has passed already, so 149 more make 150 reports, and the last 150 bring the
    // remainder to 0.
    game.StepSeconds(149);
    EXPECT_EQ(steps.size(), 150u);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(handle.IsRunning());
    game.StepSeconds(150);
    ASSERT_EQ(steps.size(), 300u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], 299.f - static_cast<float>(i));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(handle.IsRunning());
    game.StepSeconds(5);
    EXPECT_EQ(steps.size(), 300u);
}

TEST_F(TimingTest, CountDownThatIsAlreadyOverOnlyCallsDoneAtOnce) {
    // With zero or less to count, done is called inside ieCountDown itself, before any frame, and
    // the returned handle is already finished.
    for (float interval : {0.f, -3.f}) {
        steps.clear();
        done = 0;
        auto handle = CountDown(interval, 1.f);
        EXPECT_EQ(done, 1) << interval;
        EXPECT_TRUE(steps.empty());
        EXPECT_FALSE(handle.IsRunning());
    }
}

// The wait is a full step even when less is left, so the one report comes after 1 s with 0.5 - 1 =
// -0.5. The remainder is not clamped to zero, and callers that show it must expect that.
TEST_F(TimingTest, CountDownShorterThanAStepReportsNegativeRemainder) {
    CountDown(0.5f, 1.f);
    game.StepSeconds(1);
    EXPECT_EQ(steps, std::vector<float>{-0.5f});
    EXPECT_EQ(done, 1);
}

TEST_F(TimingTest, CountDownRunsInGameTimeAndStopsByHandle) {
    auto handle = CountDown(10.f, 1.f);
    engine::Time::SetTimeScale(0.f);
    game.StepSeconds(5);
    EXPECT_TRUE(steps.empty());
    engine::Time::SetTimeScale(1.f);
    game.StepSeconds(2);
    EXPECT_EQ(steps.size(), 2u);
    handle.Stop();
    game.StepSeconds(20);
    EXPECT_EQ(steps.size(), 2u);
    // Stopping by handle drops the done callback too, so it cannot serve as a clean-up hook.
    EXPECT_EQ(done, 0);
}

TEST_F(TimingTest, CountDownWithoutCallbacksStillRuns) {
    auto handle = root.ieCountDown(2.f, 1.f, nullptr, nullptr);
    game.StepSeconds(2.1);
    EXPECT_FALSE(handle.IsRunning());
}

// Over a minute passes on the wall clock while game time stands still. Afterwards the scaled delay
// still needs its full second, reached between 0.9 and 1.1, so paused time is not credited to it.
TEST_F(TimingTest, PauseHoldsDelayActionUseCoroutineButNotDelayAction) {
    int real = 0, scaled = 0;
    engine::Time::SetTimeScale(0.f);
    root.DelayAction(1.f, [&] { ++real; });
    root.DelayActionUseCoroutine(1.f, [&] { ++scaled; });
    game.StepSeconds(0.9);
    EXPECT_EQ(real, 0);
    game.StepSeconds(0.2);
    EXPECT_EQ(real, 1);
    game.StepSeconds(60);
    EXPECT_EQ(scaled, 0);
    engine::Time::SetTimeScale(1.f);
    game.StepSeconds(0.9);
    EXPECT_EQ(scaled, 0);
    game.StepSeconds(0.2);
    EXPECT_EQ(scaled, 1);
    game.StepSeconds(5);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 1);
}

// At half speed 1.05 s is 0.525 s of game time, and 2.05 s is 1.025, just past the delay.
TEST_F(TimingTest, HalfSpeedStretchesOnlyTheGameTimeDelay) {
    int real = 0, scaled = 0;
    engine::Time::SetTimeScale(0.5f);
    root.DelayAction(1.f, [&] { ++real; });
    root.DelayActionUseCoroutine(1.f, [&] { ++scaled; });
    game.StepSeconds(1.05);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    game.StepSeconds(1.0);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TimingTest, DelayActionUseCoroutineCancelsByHandle) {
    int calls = 0;
    auto handle = root.DelayActionUseCoroutine(0.5f, [&] { ++calls; });
    game.StepSeconds(0.25);
    handle.Stop();
    game.StepSeconds(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimingTest, DelayActionSurvivesTheRootBeingSwitchedOff) {
    int calls = 0, scaled = 0;
    root.DelayAction(0.5f, [&] { ++calls; });
    root.DelayActionUseCoroutine(0.5f, [&] { ++scaled; });
    root.node()->SetActive(false);
    game.StepSeconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scaled, 0);  // the root's own routines stop with it
    root.node()->SetActive(true);
}

// Even a zero delay waits for the next frame, unlike a countdown of zero, which calls done at
// once. Code after the call can rely on running first.
TEST_F(TimingTest, DelayActionRunsOnTheFrameLoopNotAtOnce) {
    int calls = 0;
    root.DelayAction(0.f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    game.Step();
    EXPECT_EQ(calls, 1);
}

}  // namespace
