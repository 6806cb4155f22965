// The overlay itself: the shape and size of frame 1 per step, the pop-in, the blocking of every tap
// but the highlight's in tap steps, and in drag steps the pointer passing through to the screen
// underneath while the hand glides from the card to its place for as long as the step lasts.
#include <gtest/gtest.h>

#include <cmath>

#include "TutorialFixture.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectExtensions.h"
#include "engine/ui/RectTransform.h"
#include "pool/SimplePool.h"
#include "ui/framework/ITutorialFocus.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/tutorial/UITutorial.h"

using namespace TalvexFramework;
using Morrowfen::UITutorial;

namespace {

// An element of a screen below the overlay that counts what reaches it.
class Probe : public engine::Component,
              public engine::IPointerClickHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
public:
    ENGINE_COMPONENT(Probe)
    int clicks = 0, begins = 0, drags = 0, ends = 0;
    glm::vec2 endAt{0.f};
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
    void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
    void OnDrag(engine::PointerEventData&) override { ++drags; }
    void OnEndDrag(engine::PointerEventData& e) override {
        ++ends;
        endAt = e.position;
    }
};

class OverlayTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        StartGame();
    }
    // A box of `size` at `pos` from the centre of the home popups' layer, under the overlay.
    engine::Node* Element(const char* name, glm::vec2 pos, glm::vec2 size = {200.f, 260.f}) {
        engine::Node* n = engine::CreateUiNode(name, game->root().popupMgr->trCanvasPopupHome, pos, size);
        n->AddComponent<engine::Image>();
        n->SetAsLastSibling();
        return n;
    }
    static glm::vec2 ScreenCenter(engine::Node* n) {
        glm::vec3 c[4];
        n->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return glm::vec2(c[0] + c[2]) * 0.5f;
    }
    engine::Node* Ring(UITutorial& t, const char* which) {
        return t.rectHighLight1->node()->FindTransformRecursive(which);
    }
    glm::vec2 HandPos(UITutorial& t) { return t.rectHand->anchoredPosition(); }
};

TEST_F(OverlayTest, TheFirstStartPointsAtTheFightButtonAndBlocksEverythingElse) {
    UITutorial* t = overlay();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::EnterBattle);
    EXPECT_TRUE(t->blocksInput());
    Settle();
    // Frame 1 sits on the fight button, the hand beside it, tapping.
    engine::Node* fight = t->focus();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->name(), "bt_fight");
    const glm::vec2 centre = ScreenCenter(fight);
    EXPECT_NEAR(glm::distance(t->FrameScreenCenter(1), centre), 0.f, 1.5f);
    EXPECT_EQ(t->rectHighLight1->sizeDelta(), fight->GetComponent<engine::RectTransform>()->rect().size());
    EXPECT_EQ(HandPos(*t), t->rectHighLight1->anchoredPosition() + UITutorial::offsetHandPos);
    EXPECT_TRUE(t->handAnimator->enabled());
    EXPECT_FALSE(t->rectHighLight2->node()->activeSelf());
    // A tap beside the frame lands on the blocker: the team screen's close button stays untouched.
    engine::Node* close = game->root().popupMgr->ShownInstance(UIName::UIEnterBattle)->FindTransformRecursive("bt_close");
    input->Tap(ScreenCenter(close));
    game->Step(3);
    EXPECT_TRUE(game->root().popupMgr->CheckPopupActive(UIName::UIEnterBattle));
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::EnterBattle);
}

TEST_F(OverlayTest, EachStepGetsItsFrameShapeAndSize) {
    struct Case {
        TutorialStep step;
        bool square;
        float sizeFactor;  // of the focus's box
    } cases[] = {
        {TutorialStep::EnterBattle, false, 1.f},   {TutorialStep::SpawnFirstCharacter, true, 1.f},
        {TutorialStep::ClickTabCard, true, 1.f},   {TutorialStep::ShowDetailCard, true, 0.5f},
        {TutorialStep::UpgradeCard, true, 0.5f},   {TutorialStep::ClosePopupDetail, false, 1.f},
        {TutorialStep::NextTeam, false, 1.f},      {TutorialStep::PrevTeam, false, 1.f},
        {TutorialStep::ClickTabCampain, true, 1.f}, {TutorialStep::BattleLevel1, false, 1.f},
    };
    engine::Node* focus = Element("focus", {-300.f, 100.f}, {180.f, 120.f});
    focus->SetLocalScale({0.5f, 0.5f, 1.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.step));
        StaticVariable::currentTutStep = c.step;
        UITutorial* t = overlay();
        ASSERT_NE(t, nullptr);
        t->ShowTut(focus);
        Settle(0.4);
        EXPECT_EQ(Ring(*t, "ringSquare")->activeSelf(), c.square);
        EXPECT_EQ(Ring(*t, "ringCircle")->activeSelf(), !c.square);
        EXPECT_EQ(t->rectHighLight1->sizeDelta(), glm::vec2(180.f, 120.f) * c.sizeFactor);
        EXPECT_TRUE(t->blocksInput());
        // The card box of the battle keeps the focus's own scale; every other frame pops to 1.
        const float scale = c.step == TutorialStep::SpawnFirstCharacter ? 0.5f : 1.f;
        EXPECT_FLOAT_EQ(t->rectHighLight1->node()->localScale().x, scale);
    }
}

TEST_F(OverlayTest, TheFramePopsInOverAThirdOfASecondAndFollowsItsElement) {
    engine::Node* focus = Element("focus", {0.f, 0.f});
    StaticVariable::currentTutStep = TutorialStep::NextTeam;
    UITutorial* t = overlay();
    t->ShowTut(focus);
    EXPECT_FLOAT_EQ(t->rectHighLight1->node()->localScale().x, 0.f);
    game->StepSeconds(0.15);
    EXPECT_NEAR(t->rectHighLight1->node()->localScale().x, 0.5f, 0.1f);
    game->StepSeconds(0.2);
    EXPECT_FLOAT_EQ(t->rectHighLight1->node()->localScale().x, 1.f);
    // The element moves (a popup sliding in): frame, dim and hand go with it.
    focus->GetComponent<engine::RectTransform>()->SetAnchoredPosition({250.f, -120.f});
    game->Step(2);
    EXPECT_NEAR(glm::distance(t->FrameScreenCenter(1), ScreenCenter(focus)), 0.f, 1.5f);
    EXPECT_EQ(HandPos(*t), t->rectHighLight1->anchoredPosition() + UITutorial::offsetHandPos);
}

TEST_F(OverlayTest, InADragStepTapsOnTheFramesDoNothingAndTheDragReachesTheScreenBelow) {
    engine::Node* card = Element("card", {-400.f, -150.f});
    engine::Node* slot = Element("slot", {300.f, 200.f});
    Probe* cardProbe = card->AddComponent<Probe>();
    StaticVariable::currentTutStep = TutorialStep::DragCardToEmptySlot;
    UITutorial* t = overlay();
    t->ShowTut(card, slot);
    Settle();
    EXPECT_FALSE(t->blocksInput());
    EXPECT_TRUE(t->rectHighLight2->node()->activeSelf());
    EXPECT_NEAR(glm::distance(t->FrameScreenCenter(2), ScreenCenter(slot)), 0.f, 1.5f);
    // Taps on either frame reach the card and the slot, not the overlay: no step is carried out.
    TapFrame(1);
    TapFrame(2);
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::DragCardToEmptySlot);
    EXPECT_EQ(overlay(), t);
    EXPECT_EQ(cardProbe->clicks, 1);
    // The drag starts on the card, under frame 1, and ends over the slot.
    input->Drag(ScreenCenter(card), ScreenCenter(slot), 20);
    game->Step(25);
    EXPECT_EQ(cardProbe->begins, 1);
    EXPECT_GT(cardProbe->drags, 5);
    EXPECT_EQ(cardProbe->ends, 1);
    EXPECT_NEAR(glm::distance(cardProbe->endAt, ScreenCenter(slot)), 0.f, 1.5f);
    EXPECT_EQ(overlay(), t);
}

TEST_F(OverlayTest, TheHandGlidesFromCardToPlaceOverAndOverUntilTheDrop) {
    engine::Node* card = Element("card", {-400.f, -150.f});
    engine::Node* slot = Element("slot", {300.f, 200.f});
    StaticVariable::currentTutStep = TutorialStep::DragCardToEmptySlot;
    UITutorial* t = overlay();
    t->ShowTut(card, slot);
    game->Step();
    EXPECT_FALSE(t->handAnimator->enabled());
    const glm::vec2 from = t->rectHighLight1->anchoredPosition() + UITutorial::offsetHandPos;
    const glm::vec2 to = t->rectHighLight2->anchoredPosition() + UITutorial::offsetHandPos;
    // Ten glides of 2 s: each starts at the card, passes half way at 1 s and nears the slot.
    for (int glide = 0; glide < 10; ++glide) {
        game->StepSeconds(1.0);
        EXPECT_NEAR(glm::distance(HandPos(*t), (from + to) * 0.5f), 0.f, 40.f) << "glide " << glide;
        game->StepSeconds(0.95);
        EXPECT_LT(glm::distance(HandPos(*t), to), 40.f) << "glide " << glide;
        game->StepSeconds(0.05);
    }
    EXPECT_TRUE(t->handLooping());
    // The drop: the collection moves on to the swap and points again; the glide is now 1 s long.
    engine::Node* other = Element("other", {500.f, 200.f});
    StaticVariable::currentTutStep = TutorialStep::SwapCardInIeam;
    t->ShowTut(slot, other);
    game->Step();
    const glm::vec2 from2 = t->rectHighLight1->anchoredPosition() + UITutorial::offsetHandPos;
    const glm::vec2 to2 = t->rectHighLight2->anchoredPosition() + UITutorial::offsetHandPos;
    game->StepSeconds(0.5);
    EXPECT_NEAR(glm::distance(HandPos(*t), (from2 + to2) * 0.5f), 0.f, 40.f);
    // A tap step after it: the glide stops and the hand taps again.
    StaticVariable::currentTutStep = TutorialStep::ShowDetailCard;
    t->ShowTut(other);
    game->Step();
    EXPECT_FALSE(t->handLooping());
    EXPECT_TRUE(t->handAnimator->enabled());
    EXPECT_TRUE(t->blocksInput());
}

TEST_F(OverlayTest, PointingFromThePoolShowsTheOverlayThroughThePopupManager) {
    UITutorial* t = overlay();
    ASSERT_NE(t, nullptr);
    engine::Node* focus = Element("focus", {0.f, 0.f});
    // Returned to the pool, then pointed again by a screen that kept it.
    SimplePool::Despawn(t->node());
    ASSERT_EQ(overlay(), nullptr);
    StaticVariable::currentTutStep = TutorialStep::UpgradeCard;
    t->ShowTut(focus);
    ASSERT_EQ(overlay(), t);
    EXPECT_EQ(t->focus(), focus);
    // The pool holds it once: two shows now are two different instances.
    PopupMgr& popups = *game->root().popupMgr;
    engine::Node* second = popups.ShowPopup(UIName::UITutorial, CanvasType::CanvasPopupGeneral);
    EXPECT_NE(second, t->node());
    EXPECT_TRUE(t->node()->activeSelf());
}

TEST_F(OverlayTest, ScreensBringingTheOverlayUpWhileItIsUpShareIt) {
    UITutorial* t = overlay();
    ASSERT_NE(t, nullptr);
    // Two screens' hooks in a row (the home screen's and the cards tab's, say): one overlay.
    EXPECT_EQ(ui::ShowTutorialOverlay(), static_cast<Morrowfen::ITutorialFocus*>(t));
    EXPECT_TRUE(ui::PointTutorialAfter(0.1f, Element("focus", {0.f, 0.f})));
    int shown = 0;
    engine::Node* layer = game->root().popupMgr->trCanvasPopupGeneral;
    for (size_t i = 0; i < layer->childCount(); ++i)
        if (layer->GetChild(i)->activeSelf() && layer->GetChild(i)->GetComponent<UITutorial>()) ++shown;
    EXPECT_EQ(shown, 1);
}

TEST_F(OverlayTest, OutsideTheStepsItOnlyComesUp) {
    StaticVariable::currentTutStep = TutorialStep::None;
    UITutorial* t = overlay();
    SimplePool::Despawn(t->node());
    t->ShowTut(Element("focus", {0.f, 0.f}));
    game->Step();
    EXPECT_EQ(overlay(), t);
    EXPECT_FALSE(t->rectHighLight1->node()->activeSelf());
    EXPECT_FALSE(t->rectHand->node()->activeSelf());
}

}  // namespace
