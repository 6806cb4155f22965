// Process-wide time marks, in seconds since the process started: when the game was entered, and
// when the last interstitial and rewarded adverts were shown (the lowest float until then, so the
// first advert is never held back).
#pragma once
#include <functional>
#include <limits>
#include <string>

#include "engine/time/Routine.h"

namespace TalvexFramework {

struct TimeMgr {
    static inline float markTimeEnterGame = 0.f;
    static inline float lastTimeShowInter = std::numeric_limits<float>::lowest();
    static inline float lastTimeShowReward = std::numeric_limits<float>::lowest();

    // Back to the marks of a fresh process.
    static void ResetMarks();

    // Free rewards: available again once the stored claim of `key` lies on an earlier calendar day.
    static bool IsRewardAvailable(const std::string& key);
    // Stores the local now as the claim of `key`.
    static void SaveTimeClaimReward(const std::string& key);
    // Counts the cool-down of `key` down in steps of `step` seconds: `onStep(remaining)` each step,
    // then `onDone`. A cool-down already over calls `onDone` at once and answers an empty handle.
    static engine::RoutineHandle CheckCountDown(const std::string& key, float step,
                                                std::function<void(float)> onStep,
                                                std::function<void()> onDone);
};

}  // namespace TalvexFramework
