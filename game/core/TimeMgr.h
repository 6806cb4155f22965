// Process-wide time marks, in seconds since the process started: when the game was entered, and
// when the last interstitial and rewarded adverts were shown (the lowest float until then, so the
// first advert is never held back).
//
// And the rules of the shop's free rewards (gold, gems, a chest): each is available again on a new
// calendar day, and otherwise once its cool-down (GameConfig::IntervalCountDowns) since its last
// claim has run out. Claims are stored in the profile as local date-times under "FreeGoldWathReward",
// "FreeGemWathReward" and "FreeChestWathReward"; a key is named either by that stored text or by
// the PrefKeyDeclare member ("FreeGoldWatchReward").
//
//   if (TimeMgr::IsRewardAvailable("FreeGoldWathReward")) ...enable the button...
//   else handle = TimeMgr::CheckCountDown("FreeGoldWathReward", 1.f,
//                     [](float left) { label->SetText(TimeMgr::FormatCountDown(left)); }, enable);
#pragma once
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "core/Enums.h"
#include "engine/time/Routine.h"
#include "persistence/DateTime.h"

namespace TalvexFramework {

struct TimeMgr {
    static inline float markTimeEnterGame = 0.f;
    static inline float lastTimeShowInter = std::numeric_limits<float>::lowest();
    static inline float lastTimeShowReward = std::numeric_limits<float>::lowest();

    // Back to the marks of a fresh process.
    static void ResetMarks();

    // The local wall-clock time the free-reward rules read, in seconds (fractional) since
    // 1970-01-01 00:00:00 of the local calendar: the device's clock unless a test or tool installs
    // its own (an empty function restores the device's clock).
    static void SetLocalClock(std::function<double()> localSeconds);
    static double LocalNowSeconds();
    // The same instant as a date-time, truncated to the second.
    static DateTime LocalNow();
    // Local wall-clock seconds of a date-time, and the date-time of such seconds (truncated).
    static double LocalSecondsOf(const DateTime& t);
    static DateTime DateTimeOf(double localSeconds);

    // What runs a countdown: the root's stepped countdown (GameMgr::ieCountDown), installed by the
    // root while it lives. Without one a cool-down still running is logged and not counted.
    using CountDownRunner = std::function<engine::RoutineHandle(float interval, float step, std::function<void(float)>,
                                                                std::function<void()>)>;
    static void SetCountDownRunner(CountDownRunner runner);

    // Free rewards: available when the local now is later than the stored claim of `key` and on
    // another calendar day. A clock set back before the claim never makes a reward available.
    // An unknown key is logged and never available.
    static bool IsRewardAvailable(const std::string& key);
    // Stores the local now as the claim of `key`.
    static void SaveTimeClaimReward(const std::string& key);
    // Counts the cool-down of `key` down in steps of `step` seconds of game time: `onStep(remaining)`
    // after each step, then `onDone`. A cool-down already over calls `onDone` at once and answers an
    // empty handle. The wait never exceeds the cool-down, also when the clock was set back before
    // the claim. An unknown key is logged, calls nothing and answers an empty handle.
    static engine::RoutineHandle CheckCountDown(const std::string& key, float step,
                                                std::function<void(float)> onStep,
                                                std::function<void()> onDone);

    // Seconds of cool-down left for `key` now: 0 when over, at most the whole cool-down.
    static double RemainingCountDown(PrefKeyDeclare key);
    // The free-reward key a text names (stored key or member name), if any.
    static std::optional<PrefKeyDeclare> RewardKey(const std::string& key);
    // A countdown label, minutes and seconds truncated, two digits each: 299.5 -> "04:59". Negative
    // remainders (the last step may overshoot) read "00:00".
    static std::string FormatCountDown(float seconds);
};

}  // namespace TalvexFramework
