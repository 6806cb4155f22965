/*
 * Starts the moves the popups share, as tweens on a node or an image. Each function first kills
 * the tweens already on its target and sets the start value, so calling it again restarts the move
 * from a known state instead of adding a second tween that fights the first.
 */
#include "ui/battle/PopupAnimations.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Morrowfen::PopupAnimations {

using engine::Ease;
using engine::Tweens;

void RibbonIn(engine::Node* ribbon) {
    Tweens::Kill(ribbon);
    ribbon->SetLocalScale(glm::vec3(1.6f));
    Tweens::Scale(ribbon, 1.f, 0.35f).SetEase(Ease::OutBack).SetUnscaled();
}

void PopIn(engine::Node* node, float delay) {
    Tweens::Kill(node);
    // Set here and not by the tween, so during `delay` the node already waits at 0.6.
    node->SetLocalScale(glm::vec3(0.6f));
    Tweens::Scale(node, 1.f, 0.25f).SetEase(Ease::OutBack).SetDelay(delay).SetUnscaled();
}

void FadeIn(engine::Image* backdrop, float alpha) {
    Tweens::Kill(backdrop);
    backdrop->SetAlpha(0.f);
    Tweens::To([backdrop] { return backdrop->color().a; }, [backdrop](float a) { backdrop->SetAlpha(a); }, alpha, 0.25f)
        .SetTarget(backdrop)
        .SetUnscaled();
}

void Pulse(engine::Node* node) {
    Tweens::Kill(node);
    node->SetLocalScale(glm::vec3(1.f));
    Tweens::Scale(node, 1.08f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetUnscaled();
}

void TurnForever(engine::Node* node, float degreesPerSecond) {
    Tweens::Kill(node);
    node->SetLocalEulerAngles(glm::vec3(0.f));
    // One turn lasts 360 / degreesPerSecond seconds: 24 gives 15 seconds. The speed must not be
    // zero. Ending at 360 and restarting at 0 is the same pose, so the loop shows no seam.
    Tweens::LocalRotate(node, glm::vec3(0.f, 0.f, 360.f), 360.f / degreesPerSecond, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetUnscaled();
}

}  // namespace Morrowfen::PopupAnimations
