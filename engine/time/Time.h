// Frame time of the running world: scaled and unscaled delta and totals, the time scale, frame count.
// The frame loop advances it once per frame; everything else only reads it.
#pragma once
#include <cstdint>

namespace engine {

class IClock;

struct TimeState {
    const IClock* clock = nullptr;
    double start = 0.0, last = 0.0;
    double delta = 0.0, unscaledDelta = 0.0;
    double time = 0.0, unscaledTime = 0.0;
    float timeScale = 1.f;
    uint64_t frame = 0;
};

class Time {
public:
    // Longest unscaled frame step; a hitch (debugger, window drag) never jumps the game further.
    static constexpr double kMaxDelta = 0.1;
    // Physics runs at a fixed 50 Hz in scaled time.
    static constexpr float fixedDeltaTime = 0.02f;

    static float deltaTime() { return static_cast<float>(s.delta); }
    static float unscaledDeltaTime() { return static_cast<float>(s.unscaledDelta); }
    static float time() { return static_cast<float>(s.time); }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static double timeAsDouble() { return s.time; }
    static double unscaledTimeAsDouble() { return s.unscaledTime; }
    // Seconds on the clock since the world started, unclamped: what real-time waits measure.
    static double realtimeSinceStartup();
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0.f ? 0.f : scale; }
    static uint64_t frameCount() { return s.frame; }

    // Frame loop side.
    static void Reset(const IClock* clock);
    static void BeginFrame();  // reads the clock, advances deltas and totals, counts the frame
    static const IClock* clock() { return s.clock; }

private:
    static inline TimeState s{};
};

}  // namespace engine
