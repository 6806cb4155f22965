/*
 * Runs the home screen's header and its tab bar. Header values come from the event hub or, on the
 * first frame, from the stored preferences, and pass through one helper that rewrites a label and
 * makes its box jump only when the text differs. Tab changes, from a click or from the screen
 * being shown, go through OnClickTab, which animates the buttons, records the selection in
 * lastIndexTab and then switches the popup or the campaign map. Components must be bound before
 * the other methods run, since they use the pointers unchecked.
 */
#include "ui/home/UIHome.h"

#include <string>

#include "core/GameEvents.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/ITutorialFocus.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"

using namespace TalvexFramework;

namespace {

// A value that changed makes its box jump a little, so the player sees what moved.
void Punch(engine::Node* box) {
    // A tween still running from an earlier change would keep writing the scale, so it is stopped
    // first. The scale is then set outright, not multiplied, so quick successive changes never add
    // up beyond 1.12.
    engine::Tweens::Kill(box);
    box->SetLocalScale(glm::vec3(1.12f));
    engine::Tweens::Scale(box, glm::vec3(1.f), 0.25f).SetEase(engine::Ease::OutBack);
}

void SetShown(engine::Text* text, const std::string& shown) {
    if (text->text() == shown) return;
    text->SetText(shown);
    Punch(text->node()->parent());
}

}  // namespace

void UIHome::GetAllComponents() {
    trContainButton = BindNode("containButtons");
    txtExp = Bind<engine::Text>("txt_exp");
    txtGold = Bind<engine::Text>("txt_totalcoin");
    txtGem = Bind<engine::Text>("txt_totalGem");
    txtArenaScore = Bind<engine::Text>("txt_arena_Score");
    txtLevelPlayer = Bind<engine::Text>("txt_levelPlayer");
    imgLevelProgress = Bind<engine::Image>("exp_progress");
    // Every tab button must answer both its click and its two looks.
    for (size_t i = 0; i < trContainButton->childCount(); ++i) {
        const UIBinder tab = Bind().Under(trContainButton->GetChild(i));
        // Both results are dropped; the lookups serve as a check at bind time, because
        // TabAnimator's callers later use the animator without a null test.
        tab.Get<engine::Button>("");
        tab.Get<engine::Animator>("");
    }
}

void UIHome::SetUIEvents() {
    for (int i = 0; i < tabCount(); ++i)
        OnClick(TabButton(i)->GetComponent<engine::Button>(), [this, i] { OnClickTab(i, false); });
}

void UIHome::AddDelegateEvent() {
    GameEvents& events = ui::Events();
    Listen(events.onGoldChange.Subscribe([this](int v) { UpdateUIGold(v); }));
    Listen(events.onGemChange.Subscribe([this](int v) { UpdateUIGem(v); }));
    Listen(events.onExpChange.Subscribe([this](int v) { UpdateUIExp(v); }));
    Listen(events.onLevelPlayerChange.Subscribe([this](int v) { UpdateUILevelPlayer(v); }));
    Listen(events.onArenaScoreChange.Subscribe([this](int v) { UpdateUIScoreArena(v); }));
}

void UIHome::RegisterSelf() { ui::Registry().uiHome = this; }

void UIHome::OnFirstFrame() {
    UpdateUIGold(PrefsMgr::Gold());
    UpdateUIGem(PrefsMgr::Gem());
    // Also fills the level label, which is why the level has no call of its own here.
    UpdateUIExp(PrefsMgr::ExpPlayer());
    UpdateUIScoreArena(PrefsMgr::ArenaScore());
}

void UIHome::OnShown() {
    // Every return home (from a battle, at start-up) opens on the campaign map.
    OnClickTab(kTabMap, true);
    if (StaticVariable::currentTutStep == TutorialStep::ClickTabCard) ui::PointTutorialAfter(0.1f, TabButton(kTabCards));
}

bool UIHome::TabsInert() {
    // While the tutorial teaches the team editor, leaving the cards tab would strand it.
    switch (StaticVariable::currentTutStep) {
        case TutorialStep::DragCardToEmptySlot:
        case TutorialStep::SwapCardInIeam:
        case TutorialStep::NextTeam:
        case TutorialStep::PrevTeam: return true;
        default: return false;
    }
}

int UIHome::tabCount() const { return static_cast<int>(trContainButton->childCount()); }

engine::Node* UIHome::TabButton(int indexTab) const {
    return indexTab >= 0 && indexTab < tabCount() ? trContainButton->GetChild(static_cast<size_t>(indexTab)) : nullptr;
}

// Needs an index that has a button, since TabButton's null is not tested; OnClickTab rejects other
// indices before it gets here.
engine::Animator* UIHome::TabAnimator(int indexTab) const { return TabButton(indexTab)->GetComponent<engine::Animator>(); }

void UIHome::OnClickTab(int indexTab, bool forceClick) {
    // Holds for forced calls too, so showing the screen during these steps leaves the current tab
    // as it is.
    if (TabsInert()) return;
    // An index without a button (a caller's mistake) selects nothing and moves no button.
    if (!TabButton(indexTab)) return;
    if (forceClick) {
        // Every button is put in "Hide", whatever lastIndexTab says, so that just the chosen one
        // ends up in "Show" below.
        for (int i = 0; i < tabCount(); ++i) TabAnimator(i)->Play("Hide", 0, 1.f);
    } else {
        if (indexTab == lastIndexTab) return;
        // Going from the map (2) to the cards (1) plays "Hide" on button 2 and "Show" on button 1;
        // before the first selection the index is -1 and there is nothing to hide.
        if (lastIndexTab >= 0) TabAnimator(lastIndexTab)->Play("Hide", 0, 0.f);
    }
    TabAnimator(indexTab)->Play("Show", 0, 0.f);
    lastIndexTab = indexTab;
    SwitchContent(indexTab);
}

void UIHome::SwitchContent(int indexTab) {
    PopupMgr& popups = ui::Popups();
    // The bound is the screen table's size, not the number of buttons, which comes from the
    // template; a button past the table hides all the tab screens and shows none.
    for (int i = 0; i < kTabCount; ++i)
        if (kTabScreens[i] && i != indexTab) popups.HidePopUp(*kTabScreens[i]);
    // A forced replay of the selected tab keeps its screen: showing it again would stack a second
    // instance over the first, and the next tab switch would hide only the newer one.
    if (indexTab < kTabCount && kTabScreens[indexTab] && !popups.CheckPopupActive(*kTabScreens[indexTab]))
        popups.ShowPopup(*kTabScreens[indexTab], CanvasType::CanvasMainHome);
    // The map tab's table entry is empty, so no popup opens for it and this switch alone brings
    // its content up; any other tab turns the map off.
    if (engine::Node* map = ui::CampainMap()) map->SetActive(indexTab == kTabMap);
}

void UIHome::UpdateUIGold(int value) { SetShown(txtGold, std::to_string(value)); }
void UIHome::UpdateUIGem(int value) { SetShown(txtGem, std::to_string(value)); }
void UIHome::UpdateUIScoreArena(int value) { SetShown(txtArenaScore, std::to_string(value)); }
void UIHome::UpdateUILevelPlayer(int value) { SetShown(txtLevelPlayer, std::to_string(value)); }

void UIHome::UpdateUIExp(int value) {
    // The value is total experience; the table lookup splits it into a level and the progress
    // within it, so label, level and bar all come from one result and agree.
    const auto level = ui::Data().dataCharacterMgr->GetPlayerLevel(value);
    if (!level) return;
    SetShown(txtExp, std::to_string(level->progress) + "/" + std::to_string(level->needed));
    SetShown(txtLevelPlayer, std::to_string(level->level));
    imgLevelProgress->SetFillAmount(level->Fraction());
}

void UIHome::ShowTutClickTab(Morrowfen::ITutorialFocus* tutorial, int indexTab) {
    if (engine::Node* button = TabButton(indexTab); tutorial && button) tutorial->ShowTut(button);
}
