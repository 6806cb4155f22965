#include "ui/tutorial/TutorialSteps.h"

#include <string>

#include "core/StaticVariable.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/tutorial/UITutorial.h"

namespace Morrowfen {

using namespace TalvexFramework;
using Step = TutorialStep;

namespace {

void Set(Step step) { StaticVariable::currentTutStep = step; }

// A screen the step needs is not up: the step stays, so the player is not moved past it.
void Missing(const char* what) {
    engine::LogWarning(std::string("tutorial: step ") + std::string(EnumName(StaticVariable::currentTutStep)) +
                       " found no " + what);
}

UIEnterBattle* ShownTeamScreen() {
    UIEnterBattle* screen = ui::Registry().uiEnterBattle;
    return screen && screen->isShown() ? screen : nullptr;
}

// EnterBattle and BattleLevel1: the team screen's fight. The next step is set first, so the battle
// is set up for it: the second battle is an ordinary one (its tower's health, the speed button). A
// battle that does not start (a team with nothing to play) takes the step back and points at the
// button again.
void Fight(UITutorial& overlay, Step next) {
    UIEnterBattle* screen = ShownTeamScreen();
    if (!screen) return Missing("team screen");
    const Step step = StaticVariable::currentTutStep;
    Set(next);
    screen->EnterGame();
    if (StaticVariable::isInBattle) return;
    Set(step);
    overlay.ShowTut(screen->GetRectBtFight()->node());
}

// SpawnFirstCharacter: the first card plays and the frozen battle runs on.
void PlayFirstCard(UITutorial&) {
    UIGameplay* hud = ui::Registry().uiGameplay;
    if (!hud || !hud->isShown()) return Missing("battle HUD");
    hud->OnClickCard(CharacterID::BoxingChicken, PrefsMgr::GetLevelCharacter(CharacterID::BoxingChicken), 0);
    Set(Step::ClickTabCard);
    engine::Time::SetTimeScale(1.f);
}

// ClickLevel1: the second level's team screen, pointed at its fight button.
void OpenLevel2(UITutorial& overlay) {
    UIEnterBattle* screen = UIEnterBattle::ShowForCampainLevel(1);
    if (!screen) return Missing("team screen for level 2");
    Set(Step::BattleLevel1);
    overlay.ShowTut(screen->GetRectBtFight()->node());
}

}  // namespace

namespace TutorialSteps {

bool InSequence(Step step) { return step >= Step::EnterBattle && step <= Step::BattleLevel1; }

bool IsDragStep(Step step) { return step == Step::DragCardToEmptySlot || step == Step::SwapCardInIeam; }

bool IsSquareFrame(Step step) {
    switch (step) {
        case Step::SpawnFirstCharacter:
        case Step::ClickTabCard:
        case Step::ShowDetailCard:
        case Step::UpgradeCard:
        case Step::ClickTabCampain: return true;
        default: return IsDragStep(step);
    }
}

void OnTapFocus(UITutorial& overlay) {
    switch (StaticVariable::currentTutStep) {
        case Step::EnterBattle: return Fight(overlay, Step::SpawnFirstCharacter);
        case Step::SpawnFirstCharacter: return PlayFirstCard(overlay);
        case Step::ClickLevel1: return OpenLevel2(overlay);
        case Step::BattleLevel1: return Fight(overlay, Step::None);
        default: return;
    }
}

}  // namespace TutorialSteps

}  // namespace Morrowfen
