/*
 * Puts the shared run values back to their declared defaults; a field added there needs its line
 * here too.
 */
#include "core/StaticVariable.h"

namespace TalvexFramework {

void StaticVariable::Reset() {
    screenWidth = screenHeight = 0.f;
    canvasWidth = canvasHeight = 0.f;
    maxLevelCampain = MaxLevelCampainFixed = 0;
    currentLevelCampain = 0;
    battleMode = BattleType::Campain;
    isInBattle = false;
    isEndGame = false;
    currentTutStep = TutorialStep::None;
}

}  // namespace TalvexFramework
