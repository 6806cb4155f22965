// A world on a virtual clock stepped at 60 frames per second, for the tween tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

class TweenTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    engine::VirtualClock clock;
    // Built with the clock's address, so the clock must stay declared above it: made first,
    // destroyed last.
    engine::World world{&clock};

    // The time scale is global; it is reset before and after each test so that none inherits
    // another's.
    void SetUp() override { engine::Time::SetTimeScale(1.f); }
    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Time moves before the frame runs, so the frame already sees the new time.
            clock.Advance(kDt);
            world.Frame();
        }
    }
    // Rounds to whole frames, as 0.5 / kDt could come out just under 30 and be cut to 29.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kDt))); }
    engine::Node* NewNode(const char* name = "n") { return engine::Node::Create(name); }
};
