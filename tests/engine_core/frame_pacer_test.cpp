#include <gtest/gtest.h>

#include "engine/time/FramePacer.h"

namespace {

using engine::FramePacer;
using State = FramePacer::WindowState;

TEST(FramePacer, RateIsTheTargetCappedByTheRefreshAndSlowInTheBackground) {
    struct Case {
        int target, refresh;
        State state;
        int rate;
        bool drawing;
    } cases[] = {
        {90, 60, State::Focused, 60, true},     // the display cannot show more
        {90, 144, State::Focused, 90, true},    // the game asks for less
        {90, 0, State::Focused, 90, true},      // refresh unknown: the target
        {-1, 0, State::Focused, 60, true},      // nothing asked, nothing known
        {-1, 120, State::Focused, 60, true},
        {90, 60, State::Unfocused, 10, true},   // still drawn, slowly
        {90, 60, State::Minimised, 10, false},  // not drawn at all
    };
    for (const Case& c : cases) {
        FramePacer p;
        p.SetTargetFrameRate(c.target);
        p.SetRefreshRate(c.refresh);
        p.SetWindowState(c.state);
        EXPECT_EQ(p.rate(), c.rate) << c.target << " " << c.refresh;
        EXPECT_EQ(p.drawing(), c.drawing) << c.target << " " << c.refresh;
    }
}

TEST(FramePacer, WaitsToTheNextDeadlineAndHoldsTheRateWhenAWaitWakesLate) {
    FramePacer p;
    p.SetTargetFrameRate(50);  // 20 ms a frame
    p.Restart(0.0);
    EXPECT_NEAR(p.EndFrame(0.005), 0.015, 1e-9);
    // The wait woke 3 ms late and the frame took 2 ms: the next deadline is still 40 ms.
    EXPECT_NEAR(p.EndFrame(0.025), 0.015, 1e-9);
    // A frame longer than its slot starts the next one at once.
    EXPECT_EQ(p.EndFrame(0.065), 0.0);
    EXPECT_NEAR(p.EndFrame(0.070), 0.010, 1e-9);
}

TEST(FramePacer, AHitchIsNotMadeUpWithABurstOfFrames) {
    FramePacer p;
    p.SetTargetFrameRate(60);
    p.Restart(0.0);
    EXPECT_EQ(p.EndFrame(1.0), 0.0);  // one frame of a second
    // The next frame is paced from the hitch, not crammed in to catch up.
    EXPECT_NEAR(p.EndFrame(1.001), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FramePacer, LosingFocusSlowsTheNextFramesAndRegainingItSpeedsThemUp) {
    FramePacer p;
    p.SetTargetFrameRate(60);
    p.Restart(0.0);
    p.EndFrame(0.0);
    p.SetWindowState(State::Unfocused);
    EXPECT_NEAR(p.EndFrame(1.0 / 60), 0.1, 1e-9);
    p.SetWindowState(State::Focused);
    const double t = 1.0 / 60 + 0.1;
    EXPECT_NEAR(p.EndFrame(t), 1.0 / 60, 1e-9);
}

}  // namespace
