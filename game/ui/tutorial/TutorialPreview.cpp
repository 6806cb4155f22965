/*
 * Opens the first level's team screen with the tutorial overlay on top and points the overlay at a
 * target chosen by an environment variable. An unknown choice is logged and refused before a
 * screen opens.
 */
#include "ui/tutorial/TutorialPreview.h"

#include <cstdlib>
#include <string>

#include "core/StaticVariable.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/tutorial/UITutorial.h"

namespace Morrowfen {

using namespace TalvexFramework;

bool PreviewTutorial() {
    const char* env = std::getenv("MORROWFEN_PREVIEW_TUTORIAL");
    // The null test must come first, as a std::string cannot be built from a null pointer.
    const std::string look = env && *env ? env : "circle";
    if (look != "circle" && look != "square" && look != "drag") {
        engine::LogError("MORROWFEN_PREVIEW_TUTORIAL=" + look + " is not one of circle, square, drag");
        return false;
    }
    UIEnterBattle* screen = UIEnterBattle::ShowForCampainLevel(0);
    auto* overlay = ui::Popups().Show<UITutorial>(UIName::UITutorial, CanvasType::CanvasPopupGeneral);
    if (!screen || !overlay) return false;
    engine::Node* cards = screen->trTeamPlayer;
    // Each branch sets the step before calling ShowTut, and picks one that TutorialSteps classes
    // to match: EnterBattle is neither square nor drag, ClickTabCampain is square, SwapCardInIeam
    // is a drag.
    if (look == "circle") {
        StaticVariable::currentTutStep = TutorialStep::EnterBattle;
        overlay->ShowTut(screen->GetRectBtFight()->node());
    } else if (look == "square") {
        StaticVariable::currentTutStep = TutorialStep::ClickTabCampain;
        overlay->ShowTut(cards->GetChild(0));
    } else {
        StaticVariable::currentTutStep = TutorialStep::SwapCardInIeam;
        overlay->ShowTut(cards->GetChild(0), cards->GetChild(1));
    }
    return true;
}

}  // namespace Morrowfen
