/*
 * Binds the widgets of one status block and moves its health fill, either by a short tween or at
 * once. Both ways share target_ and slide_: each stops the running slide before the fill gets a
 * new course, so a late tween step cannot overwrite the newer value.
 */
#include "ui/battle/ModelUIPlayer.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIBinder.h"

namespace Morrowfen {

ModelUIPlayer::ModelUIPlayer(const TalvexFramework::UIBinder& screen, engine::Node* block) {
    const TalvexFramework::UIBinder bind = screen.Under(block);
    imgAvatar = bind.Get<engine::Image>("img_avatar");
    txtName = bind.Get<engine::Text>("txt_name");
    imgFillHealth = bind.Get<engine::Image>("imgFillHealth");
}

void ModelUIPlayer::SetHealth(float percent) {
    target_ = std::clamp(percent, 0.f, 1.f);
    slide_.Kill(false);
    // The lambdas capture the image and not this, so the slide depends on the image staying alive,
    // not on this object's address.
    engine::Image* fill = imgFillHealth;
    slide_ = engine::Tweens::To([fill] { return fill->fillAmount(); }, [fill](float v) { fill->SetFillAmount(v); }, target_, 0.25f)
                 .SetEase(engine::Ease::OutSine)
                 .SetTarget(fill);
}

void ModelUIPlayer::ResetHealth(float percent) {
    slide_.Kill(false);
    target_ = std::clamp(percent, 0.f, 1.f);
    imgFillHealth->SetFillAmount(target_);
}

}  // namespace Morrowfen
