// The tutorial's thirteen steps, from the fight button of the first battle to the fight button of
// the second: how each step's highlight looks, and what a tap on it does to the screens and which
// step comes next. The step itself lives in StaticVariable::currentTutStep and is never stored, so
// a game quit in the middle starts the next time without a tutorial.
//
// Drag steps have no tap: the collection tab advances them itself when the card is dropped.
#pragma once
#include "core/Enums.h"

namespace Morrowfen {

class UITutorial;

namespace TutorialSteps {

// Steps EnterBattle..BattleLevel1 (None is outside the sequence).
bool InSequence(TutorialStep step);
// DragCardToEmptySlot and SwapCardInIeam: the player drags, nothing is blocked.
bool IsDragStep(TutorialStep step);
// Frame 1 is a rounded square in these steps, a circle in the others.
bool IsSquareFrame(TutorialStep step);
// The player tapped the highlight of the current step (the overlay is already back in the pool):
// carries the step out on the screens, moves to the next step and points at its element.
void OnTapFocus(UITutorial& overlay);
// Ends a tutorial under way at once, for a run that goes elsewhere (a sample profile, a bot that
// plays a chosen level): the step becomes None, and the overlay and the team screen it opened are
// put away. Nothing is stored: the profile already says the tutorial was offered.
void EndTutorial();

}  // namespace TutorialSteps

}  // namespace Morrowfen
