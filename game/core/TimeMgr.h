// Process-wide time marks, in seconds since the process started: when the game was entered, and
// when the last interstitial and rewarded adverts were shown (the lowest float until then, so the
// first advert is never held back).
#pragma once
#include <limits>

namespace TalvexFramework {

struct TimeMgr {
    static inline float markTimeEnterGame = 0.f;
    static inline float lastTimeShowInter = std::numeric_limits<float>::lowest();
    static inline float lastTimeShowReward = std::numeric_limits<float>::lowest();

    // Back to the marks of a fresh process.
    static void ResetMarks();
};

}  // namespace TalvexFramework
