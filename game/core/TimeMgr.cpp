#include "core/TimeMgr.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/GameConfig.h"
#include "engine/core/Log.h"
#include "persistence/PrefsMgr.h"

namespace TalvexFramework {

namespace {

constexpr PrefKeyDeclare kRewardKeys[] = {PrefKeyDeclare::FreeGoldWatchReward, PrefKeyDeclare::FreeGemWatchReward,
                                          PrefKeyDeclare::FreeChestWatchReward};

TimeMgr::CountDownRunner& Runner() {
    static TimeMgr::CountDownRunner runner;
    return runner;
}

std::function<double()>& LocalClock() {
    static std::function<double()> clock;
    return clock;
}

// The device's local wall clock: the calendar fields of localtime plus the fraction of the second.
double DeviceLocalSeconds() {
    const auto now = std::chrono::system_clock::now();
    const DateTime date = DateTime::FromTimePoint(now);
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::floor<std::chrono::seconds>(now)).count();
    return TimeMgr::LocalSecondsOf(date) + fraction;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The date of a day count since 1970-01-01 (H. Hinnant's civil_from_days).
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

DateTime StoredClaim(PrefKeyDeclare key) {
    // A stored text that is no date reads as the minimum date (logged by the profile): the reward
    // is then available, which is what a never-claimed reward does.
    return PrefsMgr::GetValue<DateTime>(EnumKey::Of(key));
}

std::optional<PrefKeyDeclare> KnownKey(const std::string& key) {
    if (auto k = TimeMgr::RewardKey(key)) return k;
    engine::LogError("free rewards: \"" + key + "\" names no free reward");
    return std::nullopt;
}

}  // namespace

void TimeMgr::ResetMarks() {
    markTimeEnterGame = 0.f;
    lastTimeShowInter = std::numeric_limits<float>::lowest();
    lastTimeShowReward = std::numeric_limits<float>::lowest();
}

void TimeMgr::SetCountDownRunner(CountDownRunner runner) { Runner() = std::move(runner); }

void TimeMgr::SetLocalClock(std::function<double()> localSeconds) { LocalClock() = std::move(localSeconds); }

double TimeMgr::LocalNowSeconds() { return LocalClock() ? LocalClock()() : DeviceLocalSeconds(); }

DateTime TimeMgr::LocalNow() { return DateTimeOf(LocalNowSeconds()); }

// Spans between two such values are wall-clock spans: a clock set back, a daylight-saving change
// or a new time zone shows as a shorter or negative span.
double TimeMgr::LocalSecondsOf(const DateTime& t) {
    return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 +
           t.second;
}

DateTime TimeMgr::DateTimeOf(double localSeconds) {
    const long long whole = static_cast<long long>(std::floor(localSeconds));
    long long days = whole / 86400, rest = whole % 86400;
    if (rest < 0) rest += 86400, --days;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::optional<PrefKeyDeclare> TimeMgr::RewardKey(const std::string& key) {
    for (PrefKeyDeclare k : kRewardKeys)
        if (key == PrefConfig::BuildKey(EnumKey::Of(k)) || key == EnumName(k)) return k;
    return std::nullopt;
}

bool TimeMgr::IsRewardAvailable(const std::string& key) {
    const auto k = KnownKey(key);
    if (!k) return false;
    const DateTime claim = StoredClaim(*k), now = LocalNow();
    if (now <= claim) return false;
    return !now.SameDay(claim);
}

void TimeMgr::SaveTimeClaimReward(const std::string& key) {
    if (const auto k = KnownKey(key)) PrefsMgr::SetValue<DateTime>(EnumKey::Of(*k), LocalNow());
}

double TimeMgr::RemainingCountDown(PrefKeyDeclare key) {
    const double interval = GameConfig::IntervalCountDowns[key];
    const double elapsed = LocalNowSeconds() - LocalSecondsOf(StoredClaim(key));
    if (elapsed > interval) return 0.0;
    // Never longer than the whole cool-down: a claim that seems to lie in the future (the clock
    // was set back) waits one cool-down, not the hours or days the clock moved.
    return std::min(interval, interval - elapsed);
}

engine::RoutineHandle TimeMgr::CheckCountDown(const std::string& key, float step, std::function<void(float)> onStep,
                                              std::function<void()> onDone) {
    const auto k = KnownKey(key);
    if (!k) return {};
    const double remaining = RemainingCountDown(*k);
    if (remaining <= 0.0) {
        if (onDone) onDone();
        return {};
    }
    if (!Runner()) {
        engine::LogError("free rewards: no root to run the countdown of \"" + key + "\" on");
        return {};
    }
    return Runner()(static_cast<float>(remaining), step, std::move(onStep), std::move(onDone));
}

std::string TimeMgr::FormatCountDown(float seconds) {
    const int total = seconds > 0.f ? static_cast<int>(std::floor(seconds)) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", total / 60, total % 60);
    return buf;
}

}  // namespace TalvexFramework
