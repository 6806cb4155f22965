// The first-run tutorial's overlay ("UI/UITutorial", layer CanvasPopupGeneral): a highlight frame
// over the element to use, a pointing hand and a dimmed blocking layer that lets only the frame
// react. Screens point it through ShowTut; a tap on the frame carries out the current step
// (TutorialSteps) and the overlay goes back to the pool until the next step shows it again.
//
// Two kinds of step:
//   tap steps   the blocker takes every tap; frame 1 pops in over the focus and is the only
//               button; the hand taps beside it.
//   drag steps  (DragCardToEmptySlot, SwapCardInIeam) nothing is blocked, so the drag reaches the
//               collection underneath; frame 1 marks the card, frame 2 the drop place, and the
//               hand glides from one to the other, over and over, until the screen below reports
//               the drop and points at the next step.
// The frames follow their elements while these move (a popup that pops in, a map that scrolls).
#pragma once
#include <glm/vec2.hpp>

#include "core/Enums.h"
#include "engine/scene/Object.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/ITutorialFocus.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class RectTransform;
}  // namespace engine

namespace Morrowfen {

class UITutorial : public TalvexFramework::BaseUI, public ITutorialFocus {
public:
    ENGINE_COMPONENT(UITutorial)
    UITutorial() = default;
    UITutorial(const UITutorial& o) : BaseUI(o) {}

    // Where the hand sits from a frame's centre, in layout units: its fingertip then rests on the
    // frame.
    static constexpr glm::vec2 offsetHandPos{19.f, -111.f};
    // How long a frame takes to pop in, and the hand's glide of each drag step.
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kDragCardSeconds = 2.f;
    static constexpr float kSwapCardSeconds = 1.f;

    engine::Animator* handAnimator = nullptr;        // "imgHand"
    engine::RectTransform* rectHand = nullptr;       // "imgHand"
    engine::RectTransform* rectHighLight1 = nullptr; // "imgHighLight"
    engine::RectTransform* rectHighLight2 = nullptr; // "imgHighLightTarget"
    engine::Node* imgLock = nullptr;                 // "img_lock"

    // Points the player at `focus` (and, in a drag step, from `focus` to `target`), styled for the
    // current step; outside the tutorial's steps it only brings the overlay up.
    void ShowTut(engine::Node* focus, engine::Node* target = nullptr) override;
    // The frame's button: back to the pool, then the current step's action.
    void ClickFocusEvent();
    void ActiveHandTapAnim();

    // What the overlay shows now, for the screens' tests and the scripted player.
    engine::Node* focus() const { return focus_.Get(); }
    engine::Node* target() const { return target_.Get(); }
    bool blocksInput() const;
    bool handLooping() const;
    // The centre of frame 1 / frame 2 in screen pixels (where a finger would tap or drop).
    glm::vec2 FrameScreenCenter(int frame) const;

    void LateUpdate() override;

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void RegisterSelf() override;
    void OnShown() override;
    void OnHidden() override;

private:
    enum class Shape { Circle, Square };
    void ShowTapStep(TutorialStep step);
    void ShowDragStep(TutorialStep step);
    void SetShape(engine::RectTransform* frame, Shape shape);
    void SetInputBlocked(bool blocked);
    // Frame `frame` over `element` (its box, its centre in the overlay's space).
    void PlaceOver(engine::RectTransform* frame, engine::Node* element, glm::vec2 sizeScale);
    glm::vec2 OverlayPointOf(engine::Node* element) const;
    void FollowElements();
    void PlaceHand(glm::vec2 framePos);
    void ShowDim(bool shown);
    void PlaceDim();
    void PopIn(engine::RectTransform* frame);
    void StopHand();

    // A shape's two looks, of which one is shown: the frames' outlines, the dim's openings.
    struct Outline {
        engine::Node* circle = nullptr;
        engine::Node* square = nullptr;
    };

    engine::RectTransform* rectRoot_ = nullptr;
    engine::Button* btHighLight_ = nullptr;
    engine::Image* imgLock_ = nullptr;
    engine::Image* imgFrame1_ = nullptr;
    engine::Image* imgFrame2_ = nullptr;
    engine::RectTransform* rectDim_ = nullptr;  // "img_lock" > "dim": the bright hole's box
    engine::Node* goDim_ = nullptr;
    Outline outline1_, outline2_, holes_;
    engine::Weak<engine::Node> focus_, target_;
    TutorialStep shownStep_ = TutorialStep::None;
    float dimAlpha_ = 1.f;    // the shade of the dim's parts, from the template
    float glide_ = 0.f;       // 0..1 along the hand's glide of a drag step (eased)
};

}  // namespace Morrowfen
