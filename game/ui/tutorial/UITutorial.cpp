#include "ui/tutorial/UITutorial.h"

#include "assets/SpriteMgr.h"
#include "core/StaticVariable.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "pool/SimplePool.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/tutorial/TutorialSteps.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

constexpr float kDimFadeSeconds = 0.2f;
constexpr float kCircleOpening = 1.3f;
constexpr float kSquareMargin = 24.f;

glm::vec2 ElementSize(engine::Node* element) {
    auto* rt = engine::RectTransform::Of(element);
    return rt ? rt->rect().size() : glm::vec2(0.f);
}

}  // namespace

void UITutorial::GetAllComponents() {
    rectRoot_ = Bind<engine::RectTransform>("");
    handAnimator = Bind<engine::Animator>("imgHand");
    rectHand = Bind<engine::RectTransform>("imgHand");
    rectHighLight1 = Bind<engine::RectTransform>("imgHighLight");
    rectHighLight2 = Bind<engine::RectTransform>("imgHighLightTarget");
    btHighLight_ = Bind<engine::Button>("imgHighLight");
    imgFrame1_ = Bind<engine::Image>("imgHighLight");
    imgFrame2_ = Bind<engine::Image>("imgHighLightTarget");
    imgLock = BindNode("img_lock");
    imgLock_ = Bind<engine::Image>("img_lock");
    goDim_ = Bind().Under(imgLock).Node("dim");
    rectDim_ = Bind().Under(imgLock).Get<engine::RectTransform>("dim");
    const UIBinder dim = Bind().Under(goDim_);
    dimAlpha_ = dim.Get<engine::Image>("top")->color().a;
    holes_ = {dim.Node("holeCircle"), dim.Node("holeSquare")};
    const UIBinder frame1 = Bind().Under(rectHighLight1->node()), frame2 = Bind().Under(rectHighLight2->node());
    outline1_ = {frame1.Node("ringCircle"), frame1.Node("ringSquare")};
    outline2_ = {frame2.Node("ringCircle"), frame2.Node("ringSquare")};
}

void UITutorial::SetUIEvents() { OnClick(btHighLight_, [this] { ClickFocusEvent(); }); }

void UITutorial::RegisterSelf() { ui::Registry().uiTutorial = this; }

void UITutorial::OnShown() {
    // Up and blocking, but pointing nowhere until a screen calls ShowTut.
    StopHand();
    rectHand->node()->SetActive(false);
    rectHighLight1->node()->SetActive(false);
    rectHighLight2->node()->SetActive(false);
    goDim_->SetActive(false);
    SetInputBlocked(true);
    focus_ = {};
    target_ = {};
    shownStep_ = TutorialStep::None;
}

void UITutorial::OnHidden() {
    StopHand();
    engine::Tweens::Kill(rectHighLight1->node());
    engine::Tweens::Kill(rectHighLight2->node());
    engine::Tweens::Kill(goDim_);
}

void UITutorial::ShowTut(engine::Node* focus, engine::Node* target) {
    // Brought back by a screen while it was in the pool: shown again the way every screen is, so
    // the pool does not keep handing out an instance that is already out.
    if (!node()->activeInHierarchy()) {
        engine::Node* shown = ui::Popups().ShowPopup(UIName::UITutorial, CanvasType::CanvasPopupGeneral);
        auto* overlay = shown ? shown->GetComponent<UITutorial>() : nullptr;
        if (!overlay) return;
        if (overlay != this) {
            overlay->ShowTut(focus, target);
            return;
        }
    }
    StopHand();
    const TutorialStep step = StaticVariable::currentTutStep;
    if (!TutorialSteps::InSequence(step) || !focus) return;
    focus_ = focus;
    target_ = target;
    shownStep_ = step;
    if (TutorialSteps::IsDragStep(step) && target)
        ShowDragStep(step);
    else
        ShowTapStep(step);
}

void UITutorial::ShowTapStep(TutorialStep step) {
    SetInputBlocked(true);
    rectHighLight2->node()->SetActive(false);
    rectHighLight1->node()->SetActive(true);
    engine::Node* focus = focus_.Get();
    glm::vec2 sizeScale(1.f);
    if (step == TutorialStep::ShowDetailCard || step == TutorialStep::UpgradeCard)
        sizeScale = glm::vec2(focus->localScale().x);
    SetShape(rectHighLight1, TutorialSteps::IsSquareFrame(step) ? Shape::Square : Shape::Circle);
    if (step == TutorialStep::ClickLevel1) {
        // A level button of the map in the world: a fixed circle where the camera shows it.
        rectHighLight1->SetSizeDelta({100.f, 100.f});
        rectHighLight1->SetAnchoredPosition(OverlayPointOf(focus));
    } else {
        PlaceOver(rectHighLight1, focus, sizeScale);
    }
    engine::Tweens::Kill(rectHighLight1->node());
    if (step == TutorialStep::SpawnFirstCharacter)
        rectHighLight1->node()->SetLocalScale(focus->localScale());
    else
        PopIn(rectHighLight1);
    PlaceDim();
    ShowDim(true);
    rectHand->node()->SetActive(true);
    PlaceHand(rectHighLight1->anchoredPosition());
    ActiveHandTapAnim();
}

void UITutorial::ShowDragStep(TutorialStep step) {
    // The drag must reach the collection underneath: nothing here takes the pointer.
    SetInputBlocked(false);
    ShowDim(false);
    for (engine::RectTransform* frame : {rectHighLight1, rectHighLight2}) {
        frame->node()->SetActive(true);
        SetShape(frame, Shape::Square);
        engine::Tweens::Kill(frame->node());
        PopIn(frame);
    }
    PlaceOver(rectHighLight1, focus_.Get(), glm::vec2(1.f));
    PlaceOver(rectHighLight2, target_.Get(), glm::vec2(1.f));
    rectHand->node()->SetActive(true);
    if (handAnimator->enabled()) handAnimator->Play("Tap", 0, 0.f);  // back to the resting pose
    handAnimator->SetEnabled(false);
    glide_ = 0.f;
    PlaceHand(rectHighLight1->anchoredPosition());
    const float seconds = step == TutorialStep::DragCardToEmptySlot ? kDragCardSeconds : kSwapCardSeconds;
    // The glide restarts from the card each time, for as long as the step lasts; the hand is placed
    // from the frames every frame, so it keeps to them if they move.
    engine::Tweens::Value(0.f, 1.f, seconds, [this](float v) { glide_ = v; })
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetUnscaled()
        .SetTarget(rectHand->node());
}

void UITutorial::ClickFocusEvent() {
    SimplePool::Despawn(node());
    TutorialSteps::OnTapFocus(*this);
}

void UITutorial::ActiveHandTapAnim() {
    handAnimator->SetEnabled(true);
    handAnimator->Play("Tap", 0, 0.f);
}

bool UITutorial::blocksInput() const { return imgLock_->raycastTarget(); }

bool UITutorial::handLooping() const { return engine::Tweens::IsTweening(rectHand->node()); }

glm::vec2 UITutorial::FrameScreenCenter(int frame) const {
    const engine::RectTransform* rt = frame == 2 ? rectHighLight2 : rectHighLight1;
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

void UITutorial::LateUpdate() {
    if (shownStep_ == TutorialStep::None || !focus_.Get()) return;
    FollowElements();
}

void UITutorial::FollowElements() {
    const bool drag = TutorialSteps::IsDragStep(shownStep_) && target_.Get();
    // While the player drags, the frames stay where the card and its place were: the card itself
    // moves with the finger.
    if (drag && engine::Input::touchCount() > 0) {
        PlaceHand(glm::mix(rectHighLight1->anchoredPosition(), rectHighLight2->anchoredPosition(), glide_));
        return;
    }
    rectHighLight1->SetAnchoredPosition(OverlayPointOf(focus_.Get()));
    if (drag) rectHighLight2->SetAnchoredPosition(OverlayPointOf(target_.Get()));
    if (drag) {
        PlaceHand(glm::mix(rectHighLight1->anchoredPosition(), rectHighLight2->anchoredPosition(), glide_));
    } else {
        PlaceHand(rectHighLight1->anchoredPosition());
        PlaceDim();
    }
}

void UITutorial::SetShape(engine::RectTransform* frame, Shape shape) {
    const bool circle = shape == Shape::Circle;
    const bool first = frame == rectHighLight1;
    (first ? imgFrame1_ : imgFrame2_)->SetSprite(ui::Sprites().GetSprite(circle ? SpriteName::Circle : SpriteName::Square));
    const Outline& outline = first ? outline1_ : outline2_;
    outline.circle->SetActive(circle);
    outline.square->SetActive(!circle);
    if (first) {
        holes_.circle->SetActive(circle);
        holes_.square->SetActive(!circle);
    }
}

void UITutorial::SetInputBlocked(bool blocked) {
    imgLock_->SetRaycastTarget(blocked);
    imgFrame1_->SetRaycastTarget(blocked);
    imgFrame2_->SetRaycastTarget(blocked);
}

glm::vec2 UITutorial::OverlayPointOf(engine::Node* element) const {
    glm::vec2 screen(0.f);
    if (auto* rt = engine::RectTransform::Of(element)) {
        glm::vec3 c[4];
        rt->GetWorldCorners(c);
        screen = glm::vec2(c[0] + c[2]) * 0.5f;
    } else if (engine::Camera* camera = ui::MainCamera()) {
        screen = glm::vec2(camera->WorldToScreenPoint(element->position()));
    }
    // Frames are anchored at the overlay's centre, which is its pivot.
    return rectRoot_->WorldToLocal(screen);
}

void UITutorial::PlaceOver(engine::RectTransform* frame, engine::Node* element, glm::vec2 sizeScale) {
    frame->SetSizeDelta(ElementSize(element) * sizeScale);
    frame->SetAnchoredPosition(OverlayPointOf(element));
}

void UITutorial::PlaceHand(glm::vec2 framePos) { rectHand->SetAnchoredPosition(framePos + offsetHandPos); }

void UITutorial::PlaceDim() {
    // The opening clears the element with room to spare: a round one at 1.3 times its box (the
    // corners of a rounded button stay clear), a square one by a margin.
    const glm::vec2 size = rectHighLight1->sizeDelta();
    rectDim_->SetSizeDelta(holes_.circle->activeSelf() ? size * kCircleOpening : size + kSquareMargin);
    rectDim_->SetAnchoredPosition(rectHighLight1->anchoredPosition());
}

void UITutorial::ShowDim(bool shown) {
    engine::Tweens::Kill(goDim_);
    goDim_->SetActive(shown);
    if (!shown) return;
    // Every part of the dim fades in together, to the shade the template gives it.
    for (size_t i = 0; i < goDim_->childCount(); ++i) {
        auto* img = goDim_->GetChild(i)->GetComponent<engine::Image>();
        if (!img) continue;
        img->SetAlpha(0.f);
        engine::Tweens::Value(0.f, dimAlpha_, kDimFadeSeconds, [img](float a) { img->SetAlpha(a); })
            .SetUnscaled()
            .SetTarget(goDim_);
    }
}

void UITutorial::PopIn(engine::RectTransform* frame) {
    frame->node()->SetLocalScale(glm::vec3(0.f, 0.f, 1.f));
    engine::Tweens::Scale(frame->node(), glm::vec3(1.f), kPopSeconds).SetEase(engine::Ease::Linear).SetUnscaled();
}

void UITutorial::StopHand() {
    engine::Tweens::Kill(rectHand->node());
    glide_ = 0.f;
}

}  // namespace Morrowfen
