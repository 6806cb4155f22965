// A headless world for tests and tools: a virtual clock stepped by a fixed dt and a seeded random
// source, both installed for the harness's lifetime.
#pragma once
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace engine {

class Harness {
public:
    explicit Harness(uint64_t seed = 1, double dt = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& world() { return world_; }
    VirtualClock& clock() { return clock_; }
    Random& random() { return random_; }
    double dt() const { return dt_; }
    void SetDt(double dt) { dt_ = dt; }

    // One frame after advancing the clock by dt.
    void Step(int frames = 1);
    // Frames until at least `seconds` of clock time have passed.
    void StepSeconds(double seconds);
    // Frames until pred() holds, at most maxFrames; returns whether it held.
    template <class P>
    bool StepUntil(P&& pred, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

private:
    VirtualClock clock_;
    Random random_;
    World world_;
    double dt_;
};

}  // namespace engine
