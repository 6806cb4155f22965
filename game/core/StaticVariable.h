// Process-wide values of the current run that several parts of the game read and write: the world
// and canvas sizes, the campaign level counts and choice, and the battle and tutorial state.
#pragma once
#include "core/Enums.h"

namespace TalvexFramework {

struct StaticVariable {
    static inline float screenWidth = 0.f;   // visible world size, set once at start-up
    static inline float screenHeight = 0.f;
    static inline float canvasWidth = 0.f;   // reference size of the screen layer
    static inline float canvasHeight = 0.f;
    static inline int maxLevelCampain = 0;       // rows of the campaign table
    static inline int MaxLevelCampainFixed = 0;  // rows of the hand-made level table
    static inline int currentLevelCampain = 0;
    static inline BattleType battleMode = BattleType::Campain;
    static inline bool isInBattle = false;
    static inline bool isEndGame = false;
    static inline TutorialStep currentTutStep = TutorialStep::None;

    // Back to the values of a fresh process (each test harness starts from these).
    static void Reset();
};

}  // namespace TalvexFramework
