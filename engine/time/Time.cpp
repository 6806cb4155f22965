/*
 * Keeps the shared frame clock: a reset starts it, then each frame turns a clock reading into
 * scaled and unscaled time.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace engine {

void Time::Reset(const IClock* clock) {
    s = TimeState{};
    s.clock = clock;
    if (clock) s.start = s.last = clock->Now();
}

void Time::BeginFrame() {
    const double now = s.clock ? s.clock->Now() : s.last;
    s.unscaledDelta = std::clamp(now - s.last, 0.0, kMaxDelta);
    // Keeps the unclamped reading, so a 0.25 s gap advances 0.1 s and the rest is dropped.
    s.last = now;
    s.delta = s.unscaledDelta * s.timeScale;
    s.unscaledTime += s.unscaledDelta;
    s.time += s.delta;
    ++s.frame;
}

double Time::realtimeSinceStartup() { return s.clock ? s.clock->Now() - s.start : 0.0; }

}  // namespace engine
