#include "core/TimeMgr.h"

namespace TalvexFramework {

void TimeMgr::ResetMarks() {
    markTimeEnterGame = 0.f;
    lastTimeShowInter = std::numeric_limits<float>::lowest();
    lastTimeShowReward = std::numeric_limits<float>::lowest();
}

}  // namespace TalvexFramework
