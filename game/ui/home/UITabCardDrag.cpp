// Dragging cards on the cards tab: the press checks that tell a drag from a tap or a scroll, the
// card following the finger, the drop decided where the finger lifts, and the end of a drag with
// its team writes.
#include <glm/vec3.hpp>

#include "core/StaticVariable.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/CardUiEventTrigger.h"
#include "ui/framework/ITutorialFocus.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/framework/UIAccess.h"
#include "ui/home/CardDrag.h"
#include "ui/home/UITabCard.h"

using namespace TalvexFramework;

namespace {

constexpr float kSlotHoverScale = 1.2f;
constexpr float kSlotScaleSeconds = 0.2f;

bool Released(const engine::Touch& t) { return t.phase == engine::TouchPhase::Ended; }
bool Cancelled(const engine::Touch& t) { return t.phase == engine::TouchPhase::Canceled; }
// A press or drag follows one finger; none, or a second one, means its release may never be seen.
bool OneFinger() { return engine::Input::touchCount() == 1; }

void ScaleTo(engine::Node* n, float to) {
    engine::Tweens::Kill(n);
    engine::Tweens::Scale(n, to, kSlotScaleSeconds).SetEase(engine::Ease::Linear);
}

void PointTutorial(engine::Node* focus, engine::Node* target) {
    if (Morrowfen::ITutorialFocus* tutorial = ui::ShowTutorialOverlay()) tutorial->ShowTut(focus, target);
}

}  // namespace

// --- Presses ------------------------------------------------------------------------------------

void UITabCard::OnPointerDownCard(engine::PointerEventData&, CharacterID id) {
    if (isDragingCard) return;
    if (PrefsMgr::GetCardCharacter(id) <= 0) return;
    for (CharacterID c : PrefsMgr::GetCurrentTeam())
        if (c == id) return;
    const TutorialStep step = StaticVariable::currentTutStep;
    if (step == TutorialStep::DragCardToEmptySlot && id != CharacterID::SugarBeet) return;
    if (step == TutorialStep::SwapCardInIeam || step == TutorialStep::NextTeam || step == TutorialStep::PrevTeam) return;
    isDragingCard = true;
    dragInTeam_ = false;
    cardIdDraging = id;
    corouCheckDragCard = StartCoroutine(ieCheckDragCard());
}

void UITabCard::OnPointerUpCard(engine::PointerEventData&, CharacterID) {}

void UITabCard::OnPointerDownCardTeam(engine::PointerEventData&, int slot) {
    if (isDragingCard) return;
    const TutorialStep step = StaticVariable::currentTutStep;
    if (step == TutorialStep::DragCardToEmptySlot || step == TutorialStep::NextTeam || step == TutorialStep::PrevTeam) return;
    if (step == TutorialStep::SwapCardInIeam && slot != kTutorialSwapSource) return;
    isDragingCard = true;
    dragInTeam_ = true;
    defIndexChildCardDrag = slot;
    cardIdDraging = PrefsMgr::GetCharacterOfTeam(PrefsMgr::TeamUsing(), slot);
    trCardDraging = trCardsTeam[slot];
    corouCheckDragCard = StartCoroutine(ieCheckDragCardTeam());
}

engine::Routine UITabCard::ieCheckDragCard() {
    if (!OneFinger()) {
        CancelDragCard();
        co_return;
    }
    const glm::vec2 start = TouchWorldPoint(engine::Input::GetTouch(0).position);
    float remaining = timeHoldDragCard;
    for (;;) {
        if (!OneFinger()) {
            CancelDragCard();
            co_return;
        }
        const engine::Touch t = engine::Input::GetTouch(0);
        if (Released(t) || Cancelled(t)) {
            isDragingCard = false;  // a tap: the card's button opens its detail
            co_return;
        }
        if (t.phase == engine::TouchPhase::Moved && remaining >= 0.f &&
            CardDrag::StartsCollectionDrag(TouchWorldPoint(t.position) - start, distanceDragCard)) {
            corouDragCard = StartCoroutine(ieDragCard(false));
            co_return;
        }
        if (remaining < 0.f) {
            isDragingCard = false;  // held too long, or moved up or down: the list scrolls
            co_return;
        }
        remaining -= engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Routine UITabCard::ieCheckDragCardTeam() {
    if (!OneFinger()) {
        CancelDragCard();
        co_return;
    }
    glm::vec2 start = TouchWorldPoint(engine::Input::GetTouch(0).position);
    for (;;) {
        if (!OneFinger()) {
            CancelDragCard();
            co_return;
        }
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Began) {
            start = TouchWorldPoint(t.position);
        } else if (t.phase == engine::TouchPhase::Moved && CardDrag::StartsTeamDrag(TouchWorldPoint(t.position) - start, distanceDragCard)) {
            corouDragCard = StartCoroutine(ieDragCard(true));
            co_return;
        } else if (Released(t) || Cancelled(t)) {
            isDragingCard = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// --- Dragging -----------------------------------------------------------------------------------

engine::Routine UITabCard::ieDragCard(bool isCardDragInTeam) {
    dragging_ = true;
    if (isCardDragInTeam) BeginTeamDrag();
    else BeginCollectionDrag();
    PlaceDraggedCard(engine::Input::GetTouch(0).position);
    for (;;) {
        co_await engine::NextFrame();
        if (!OneFinger()) {
            CancelDragCard();
            co_return;
        }
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Moved) {
            PlaceDraggedCard(t.position);
        } else if (Cancelled(t)) {
            // The system took the touch away (a call, a gesture of its own): not the player's drop.
            CancelDragCard();
            co_return;
        } else if (Released(t)) {
            DecideDrop(t.position, isCardDragInTeam);
            StopDragCard(isCardDragInTeam);
            co_return;
        }
    }
}

void UITabCard::BeginCollectionDrag() {
    scrollViewAllCard->SetEnabled(false);
    ModelCardUI& card = dictCardsUI.at(cardIdDraging);
    trCardDraging = card.root();
    trFractionContainCardDraging = trCardDraging->parent();
    defIndexChildCardDrag = trCardDraging->GetSiblingIndex();
    // The other cards of the group keep their places while this one is away.
    if (auto* grid = trFractionContainCardDraging->GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(false);
    // Above everything of the screen, at the size it had in the list.
    trCardDraging->SetParent(node(), true);
    card.trContain->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    SetDraggedHitsOff(true);
}

void UITabCard::BeginTeamDrag() {
    if (auto* relay = trCardDraging->GetComponent<Morrowfen::CardUiEventTrigger>()) relay->SetEnabled(false);
    EmptySlot(defIndexChildCardDrag)->SetActive(true);
    auto* rt = trCardDraging->GetComponent<engine::RectTransform>();
    cacheAnchorPosCardDrag = rt->anchoredPosition();
    SetDraggedHitsOff(true);
    trCardDraging->SetParent(node(), true);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
}

void UITabCard::PlaceDraggedCard(glm::vec2 screen) {
    // The screen's root fills the layer with its pivot at the centre, so its local point of the
    // finger is the layout position from the layer's centre.
    auto* rt = trCardDraging->GetComponent<engine::RectTransform>();
    rt->SetAnchoredPosition(node()->GetComponent<engine::RectTransform>()->WorldToLocal(screen));
}

void UITabCard::SetDraggedHitsOff(bool off) {
    // While it is carried, the card lets the pointer through to the slots under it.
    if (off) {
        draggedHits_.clear();
        for (engine::Graphic* g : trCardDraging->GetComponentsInChildren<engine::Graphic>(true)) {
            draggedHits_.emplace_back(g, g->raycastTarget());
            g->SetRaycastTarget(false);
        }
        return;
    }
    for (auto& [g, on] : draggedHits_) g->SetRaycastTarget(on);
    draggedHits_.clear();
}

void UITabCard::DecideDrop(glm::vec2 screen, bool isCardDragInTeam) {
    // Whatever lies under the finger where it lifts: the first team widget or placeholder hit.
    isMoveupInSlot = false;
    const TutorialStep step = StaticVariable::currentTutStep;
    for (const engine::RaycastResult& hit : engine::EventSystem::current().RaycastAll(screen)) {
        engine::Node* n = hit.gameObject;
        if (n == trCardDraging || n->IsChildOf(trCardDraging)) continue;
        const bool widget = n->parent() == trContainTeam;
        if (!widget && n->parent() != trContainEmptySlot) continue;
        // The carried team widget has left its row, so the row's sibling indices are shifted until
        // it comes back: a widget's slot is its place in the slot list instead.
        int slot = n->GetSiblingIndex();
        if (widget)
            for (int i = 0; i < SlotCount; ++i)
                if (trCardsTeam[i] == n) slot = i;
        if (!isCardDragInTeam && step == TutorialStep::DragCardToEmptySlot && slot != kTutorialDropSlot) return;
        if (isCardDragInTeam && step == TutorialStep::SwapCardInIeam && !(widget && slot == kTutorialSwapTarget)) return;
        targetSlotDrag = slot;
        isMoveupInSlot = true;
        return;
    }
}

// --- Slot feedback ------------------------------------------------------------------------------

void UITabCard::OnEnterSlot(engine::PointerEventData&, int slot) {
    if (!isDragingCard) return;
    targetSlotDrag = slot;
    ScaleTo(trCardsTeam[slot], kSlotHoverScale);
}

void UITabCard::OnExitSlot(engine::PointerEventData& e, int slot) {
    if (!isDragingCard) return;
    pointerEventExitSlot = e;
    ScaleTo(trCardsTeam[slot], 1.f);
}

void UITabCard::OnEnterEmptySlot(engine::PointerEventData&, int slot) {
    if (!isDragingCard) return;
    targetSlotDrag = slot;
    ScaleTo(EmptySlot(slot), kSlotHoverScale);
}

void UITabCard::OnExitEmptySlot(engine::PointerEventData& e, int slot) {
    if (!isDragingCard) return;
    pointerEventExitSlot = e;
    ScaleTo(EmptySlot(slot), 1.f);
}

// --- Ending -------------------------------------------------------------------------------------

void UITabCard::StopDragCard(bool isCardDragInTeam) { EndDrag(isCardDragInTeam, false); }

void UITabCard::CancelDragCard() { EndDrag(dragInTeam_, true); }

void UITabCard::ReturnCollectionCard() {
    engine::Tweens::Kill(trCardDraging);
    trCardDraging->SetParent(trFractionContainCardDraging, false);
    trCardDraging->SetSiblingIndex(defIndexChildCardDrag);
    trCardDraging->SetLocalScale(glm::vec3(1.f));
    if (auto* grid = trFractionContainCardDraging->GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(true);
    scrollViewAllCard->SetEnabled(true);
    SetDraggedHitsOff(false);
}

void UITabCard::ReturnTeamCard() {
    engine::Tweens::Kill(trCardDraging);
    if (auto* relay = trCardDraging->GetComponent<Morrowfen::CardUiEventTrigger>()) relay->SetEnabled(true);
    trCardDraging->SetParent(trContainTeam, false);
    trCardDraging->SetSiblingIndex(defIndexChildCardDrag);
    trCardDraging->SetLocalScale(glm::vec3(1.f));
    trCardDraging->GetComponent<engine::RectTransform>()->SetAnchoredPosition(cacheAnchorPosCardDrag);
}

void UITabCard::EndDrag(bool isCardDragInTeam, bool cancelled) {
    if (!isDragingCard) return;
    const bool drop = !cancelled && targetSlotDrag >= 0 && isMoveupInSlot;
    const TutorialStep step = StaticVariable::currentTutStep;
    const int team = PrefsMgr::TeamUsing();
    if (dragging_ && !isCardDragInTeam) {
        ReturnCollectionCard();
        if (drop) {
            const CharacterID replaced = PrefsMgr::GetCharacterOfTeam(team, targetSlotDrag);
            PrefsMgr::SetTeam(team, targetSlotDrag, cardIdDraging);
            ReloadCardInTeam(cardsTeam[targetSlotDrag], cardIdDraging);
            cardsTeam[targetSlotDrag].Pop();
            ReloadCardInMain(dictCardsUI.at(cardIdDraging), cardIdDraging);
            if (ModelCardUI* left = CollectionCard(replaced)) ReloadCardInMain(*left, replaced);
            if (step == TutorialStep::DragCardToEmptySlot) {
                scrollViewAllCard->vertical = scrollVertical_;
                StaticVariable::currentTutStep = TutorialStep::SwapCardInIeam;
                StopHighLightCard(dictCardsUI.at(CharacterID::SugarBeet));
                PointTutorial(trCardsTeam[kTutorialSwapSource], trCardsTeam[kTutorialSwapTarget]);
            }
        }
    } else if (dragging_) {
        ReturnTeamCard();
        SetDraggedHitsOff(false);
        const int source = defIndexChildCardDrag;
        if (drop) {
            // Both slots are stored before either widget is refilled.
            const CharacterID other = PrefsMgr::GetCharacterOfTeam(team, targetSlotDrag);
            PrefsMgr::SetTeam(team, source, other);
            PrefsMgr::SetTeam(team, targetSlotDrag, cardIdDraging);
            ReloadCardInTeam(cardsTeam[targetSlotDrag], cardIdDraging);
            ReloadCardInTeam(cardsTeam[source], other);
            cardsTeam[targetSlotDrag].Pop();
            if (source != targetSlotDrag) cardsTeam[source].Pop();
            if (step == TutorialStep::SwapCardInIeam) {
                StaticVariable::currentTutStep = TutorialStep::ShowDetailCard;
                PointTutorial(EmptySlot(kTutorialDropSlot), nullptr);
            }
        } else if (!cancelled && step != TutorialStep::SwapCardInIeam) {
            // Let go away from the team: the card leaves it.
            PrefsMgr::SetTeam(team, source, CharacterID::None);
            ReloadCardInTeam(cardsTeam[source], CharacterID::None);
            if (ModelCardUI* card = CollectionCard(cardIdDraging)) ReloadCardInMain(*card, cardIdDraging);
        } else {
            ReloadCardInTeam(cardsTeam[source], cardIdDraging);
        }
    }
    corouCheckDragCard.Stop();
    corouDragCard.Stop();
    // Slots lit up by a pointer that then vanished go back to their size.
    for (int i = 0; i < SlotCount; ++i)
        for (engine::Node* n : {trCardsTeam[i], EmptySlot(i)})
            if (n->localScale() != glm::vec3(1.f)) ScaleTo(n, 1.f);
    isMoveupInSlot = false;
    targetSlotDrag = -1;
    isDragingCard = false;
    dragging_ = false;
    trCardDraging = nullptr;
}

glm::vec2 UITabCard::TouchWorldPoint(glm::vec2 screen) const {
    if (const engine::Camera* camera = ui::MainCamera()) return glm::vec2(camera->ScreenToWorldPoint(glm::vec3(screen, 0.f)));
    // No camera yet: the default view, ten world units from the bottom of the screen to the top.
    const float h = float(engine::Screen::height());
    return h > 0.f ? screen * (10.f / h) : screen;
}

void UITabCard::HoldDragForPreview(CharacterID id, int slot) {
    CancelDragCard();
    const auto team = PrefsMgr::GetCurrentTeam();
    int from = -1;
    for (int i = 0; i < SlotCount; ++i)
        if (team[i] == id) from = i;
    if (from < 0 && !dictCardsUI.contains(id)) return;
    isDragingCard = true;
    dragging_ = true;
    cardIdDraging = id;
    dragInTeam_ = from >= 0;
    if (dragInTeam_) {
        defIndexChildCardDrag = from;
        trCardDraging = trCardsTeam[from];
        BeginTeamDrag();
    } else {
        BeginCollectionDrag();
    }
    // Held a little off the slot's centre, as under a finger that has not quite arrived.
    engine::Node* over = team[slot] == CharacterID::None ? EmptySlot(slot) : trCardsTeam[slot];
    glm::vec3 c[4];
    over->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    PlaceDraggedCard(glm::vec2((c[0] + c[2]) * 0.5f) + glm::vec2(18.f, -24.f));
    engine::PointerEventData e;
    if (team[slot] == CharacterID::None) OnEnterEmptySlot(e, slot);
    else OnEnterSlot(e, slot);
}
