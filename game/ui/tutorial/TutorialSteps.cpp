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
#include "ui/framework/PopupMgr.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/home/PopupDetailCharacter.h"
#include "ui/home/UIHome.h"
#include "ui/home/UITabCard.h"
#include "ui/home/map/CampainMapController.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/tutorial/UITutorial.h"

namespace Morrowfen {

using namespace TalvexFramework;
using Step = TutorialStep;

namespace {

void Set(Step step) { StaticVariable::currentTutStep = step; }

// A screen the step needs is not up: the step stays (the player is not moved past it) and its
// element is pointed at again, so it can be tried once more instead of leaving a blocked screen.
bool Missing(const char* what) {
    engine::LogWarning(std::string("tutorial: step ") + std::string(EnumName(StaticVariable::currentTutStep)) +
                       " found no " + what);
    return false;
}

UIEnterBattle* ShownTeamScreen() {
    UIEnterBattle* screen = ui::Registry().uiEnterBattle;
    return screen && screen->isShown() ? screen : nullptr;
}

// EnterBattle and BattleLevel1: the team screen's fight. The next step is set first, so the battle
// is set up for it: the second battle is an ordinary one (its tower's health, the speed button). A
// battle that does not start (a team with nothing to play) takes the step back.
bool Fight(Step next) {
    UIEnterBattle* screen = ShownTeamScreen();
    if (!screen) return Missing("team screen");
    const Step step = StaticVariable::currentTutStep;
    Set(next);
    screen->EnterGame();
    if (StaticVariable::isInBattle) return true;
    Set(step);
    return false;
}

// SpawnFirstCharacter: the first card plays and the frozen battle runs on.
bool PlayFirstCard(UITutorial&) {
    UIGameplay* hud = ui::Registry().uiGameplay;
    if (!hud || !hud->isShown()) return Missing("battle HUD");
    hud->OnClickCard(CharacterID::BoxingChicken, PrefsMgr::GetLevelCharacter(CharacterID::BoxingChicken), 0);
    Set(Step::ClickTabCard);
    engine::Time::SetTimeScale(1.f);
    return true;
}

UIHome* ShownHome() {
    UIHome* home = ui::Registry().uiHome;
    return home && home->isShown() ? home : nullptr;
}

UITabCard* ShownCardsTab() {
    UITabCard* tab = ui::Registry().uiTabCard;
    return tab && tab->isShown() ? tab : nullptr;
}

PopupDetailCharacter* ShownDetail() {
    PopupDetailCharacter* detail = ui::Registry().popupDetailCharacter;
    return detail && detail->isShown() ? detail : nullptr;
}

CampainMapController* Map() {
    engine::Node* map = ui::CampainMap();
    return map ? map->GetComponentInChildren<CampainMapController>(true) : nullptr;
}

// ClickTabCard: the cards tab, where the SugarBeet card is to be dragged into the team.
bool OpenCardsTab(UITutorial&) {
    UIHome* home = ShownHome();
    if (!home) return Missing("home screen");
    home->OnClickTab(UIHome::kTabCards, true);
    UITabCard* tab = ShownCardsTab();
    if (!tab) return Missing("cards tab");
    Set(Step::DragCardToEmptySlot);
    tab->ShowTutDragToEmptySlot();
    return true;
}

// ShowDetailCard: the detail of the card just placed, pointed at its upgrade.
bool OpenDetail(UITutorial&) {
    UITabCard* tab = ShownCardsTab();
    if (!tab) return Missing("cards tab");
    ui::ShowTutorialOverlay();
    tab->OnClickCard(CharacterID::SugarBeet);
    PopupDetailCharacter* detail = ShownDetail();
    if (!detail) return Missing("character detail");
    Set(Step::UpgradeCard);
    detail->ShowTutUpgradeCard();
    return true;
}

bool Upgrade(UITutorial&) {
    PopupDetailCharacter* detail = ShownDetail();
    if (!detail) return Missing("character detail");
    detail->UpgradeCard();
    Set(Step::ClosePopupDetail);
    detail->ShowTutClosePopup();
    return true;
}

bool CloseDetail(UITutorial& overlay) {
    ui::Popups().HidePopUp(UIName::PopupDetailCharacter);
    Set(Step::NextTeam);
    if (UITabCard* tab = ShownCardsTab()) tab->ShowTutNextTeam(&overlay);
    return true;
}

bool ShowNextTeam(UITutorial& overlay) {
    UITabCard* tab = ShownCardsTab();
    if (!tab) return Missing("cards tab");
    tab->NextTeam();
    Set(Step::PrevTeam);
    tab->ShowTutPrevTeam(&overlay);
    return true;
}

bool ShowPrevTeam(UITutorial& overlay) {
    UITabCard* tab = ShownCardsTab();
    if (!tab) return Missing("cards tab");
    tab->PrevTeam();
    Set(Step::ClickTabCampain);
    if (UIHome* home = ShownHome()) home->ShowTutClickTab(&overlay, UIHome::kTabMap);
    return true;
}

bool OpenMap(UITutorial& overlay) {
    UIHome* home = ShownHome();
    if (!home) return Missing("home screen");
    home->OnClickTab(UIHome::kTabMap, true);
    Set(Step::ClickLevel1);
    if (CampainMapController* map = Map()) map->ShowTutClickLevel(&overlay, 1);
    return true;
}

// ClickLevel1: the second level's team screen, pointed at its fight button.
bool OpenLevel2(UITutorial& overlay) {
    CampainMapController* map = Map();
    if (!map) return Missing("campaign map");
    map->ClickLevel(1);
    UIEnterBattle* screen = ShownTeamScreen();
    if (!screen) return Missing("team screen for level 2");
    Set(Step::BattleLevel1);
    overlay.ShowTut(screen->GetRectBtFight()->node());
    return true;
}

// The step's action; false when it could not be carried out.
bool Carry(UITutorial& overlay) {
    switch (StaticVariable::currentTutStep) {
        case Step::EnterBattle: return Fight(Step::SpawnFirstCharacter);
        case Step::SpawnFirstCharacter: return PlayFirstCard(overlay);
        case Step::ClickTabCard: return OpenCardsTab(overlay);
        case Step::ShowDetailCard: return OpenDetail(overlay);
        case Step::UpgradeCard: return Upgrade(overlay);
        case Step::ClosePopupDetail: return CloseDetail(overlay);
        case Step::NextTeam: return ShowNextTeam(overlay);
        case Step::PrevTeam: return ShowPrevTeam(overlay);
        case Step::ClickTabCampain: return OpenMap(overlay);
        case Step::ClickLevel1: return OpenLevel2(overlay);
        case Step::BattleLevel1: return Fight(Step::None);
        default: return true;
    }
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

void EndTutorial() {
    if (StaticVariable::currentTutStep == Step::None) return;
    const Step step = StaticVariable::currentTutStep;
    StaticVariable::currentTutStep = Step::None;
    ui::Popups().HidePopUp(UIName::UITutorial);
    if (step == Step::EnterBattle) ui::Popups().HidePopUp(UIName::UIEnterBattle);
    engine::Time::SetTimeScale(1.f);
}

void OnTapFocus(UITutorial& overlay) {
    const engine::Weak<engine::Node> focus(overlay.focus());
    if (!Carry(overlay) && focus.Get()) overlay.ShowTut(focus.Get());
}

}  // namespace TutorialSteps

}  // namespace Morrowfen
