#include "core/TimeMgr.h"

namespace TalvexFramework {

void TimeMgr::ResetMarks() {
    markTimeEnterGame = 0.f;
    lastTimeShowInter = std::numeric_limits<float>::lowest();
    lastTimeShowReward = std::numeric_limits<float>::lowest();
}

// Placeholders until the free-reward timers land: nothing is ever available.
bool TimeMgr::IsRewardAvailable(const std::string&) { return false; }
void TimeMgr::SaveTimeClaimReward(const std::string&) {}
engine::RoutineHandle TimeMgr::CheckCountDown(const std::string&, float, std::function<void(float)>,
                                              std::function<void()>) {
    return {};
}

}  // namespace TalvexFramework
