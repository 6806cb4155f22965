/*
 * Advances a virtual clock by a fixed step and runs one world frame after each advance.
 */
#include "engine/harness/Harness.h"

#include <cmath>

namespace engine {

Harness::Harness(uint64_t seed, double dt) : random_(seed), world_(&clock_), dt_(dt) { Random::SetDefault(&random_); }

Harness::~Harness() { Random::SetDefault(nullptr); }

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock_.Advance(dt_);
        world_.Frame();
    }
}

void Harness::StepSeconds(double seconds) {
    // Subtracting 1e-9 absorbs rounding: a quotient of 6.0000000001 gives 6 frames, not 7.
    const int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-9));
    Step(frames);
}

}  // namespace engine
