// Routine handles stay tied to the routine they were made for, even after its place in the
// scheduler is reused by later routines, and after the scheduler itself is gone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/harness/Harness.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace {

engine::Routine Counter(int& c) {
    for (;;) {
        ++c;
        co_await engine::NextFrame();
    }
}

TEST(RoutineHandleTest, AnEndedRoutinesHandleNeverReachesTheRoutinesThatReuseItsPlace) {
    engine::Harness h;
    int a = 0, b = 0;
    engine::RoutineHandle first = h.world().scheduler().Start(Counter(a));
    first.Stop();
    h.Step();  // the stopped routine's place is freed here
    std::vector<engine::RoutineHandle> later;
    for (int i = 0; i < 100; ++i) later.push_back(h.world().scheduler().Start(Counter(b)));
    EXPECT_FALSE(first.IsRunning());
    first.Stop();  // must not stop whichever routine now sits where the first one was
    h.Step();
    for (const auto& r : later) EXPECT_TRUE(r.IsRunning());
    EXPECT_EQ(b, 200);
    EXPECT_EQ(a, 1);
}

TEST(RoutineHandleTest, AHandleOutlivingItsWorldReadsAsEnded) {
    engine::RoutineHandle kept;
    int c = 0;
    {
        engine::VirtualClock clock;
        engine::World world(&clock);
        kept = world.scheduler().Start(Counter(c));
        EXPECT_TRUE(kept.IsRunning());
    }
    EXPECT_FALSE(kept.IsRunning());
    kept.Stop();  // harmless
    EXPECT_EQ(c, 1);
}

}  // namespace
