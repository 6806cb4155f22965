/*
 * Looks up the parts of one card box once, at construction, and keeps plain pointers to them, so
 * later code need not search by name. Cost, cooldown, sweep and click action keep their defaults
 * here.
 */
#include "ui/battle/ModelCardGameplay.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIBinder.h"

namespace Morrowfen {

ModelCardGameplay::ModelCardGameplay(const TalvexFramework::UIBinder& screen, engine::Node* box) : trContain(box) {
    // Narrowed to this box, since sibling boxes use the same part names.
    const TalvexFramework::UIBinder bind = screen.Under(box);
    btCard = bind.Get<engine::Button>("");
    imgFrame = bind.Get<engine::Image>("");
    animator = bind.Get<engine::Animator>("");
    imgMask = bind.Get<engine::Image>("img_back_overlay");
    imgCharacter = bind.Get<engine::Image>("img_character");
    imgRarity = bind.Get<engine::Image>("img_rarity");
    txtEnergy = bind.Get<engine::Text>("txt_energy");
    txtLevel = bind.Get<engine::Text>("txt_level");
    imgOverlayFixed = bind.Get<engine::Image>("imgOverlayFixed");
    imgOverlayFill = bind.Get<engine::Image>("imgFillCard");
}

}  // namespace Morrowfen
