/*
 * Drives one skill icon: its picture, its locked look and its press handlers. Bind finds the
 * parts, then Show can be called repeatedly on the same icon, for the same skill at a new level or
 * for another skill. The cover panel and shownType carry the state of the previous Show into the
 * next, which is how a fresh unlock is noticed.
 */
#include "ui/home/SkillCharacterUI.h"

#include <string>

#include "assets/MaterialMgr.h"
#include "data/GameDataMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/battle/SkillUIEventTrigger.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIBinder.h"
#include "ui/home/UltilsFuntion.h"

namespace Morrowfen {

using namespace TalvexFramework;

SkillCharacterUI SkillCharacterUI::Bind(const UIBinder& bind, engine::Node* icon) {
    const UIBinder in = bind.Under(icon);
    SkillCharacterUI s;
    s.root = icon;
    s.imgIcon = in.Get<engine::Image>("");
    s.trigger = in.Get<SkillUIEventTrigger>("");
    s.panelUnlock = in.Node("panelunlock");
    s.txtLevelUnlock = in.Get<engine::Text>("txt_levelunlock");
    return s;
}

void SkillCharacterUI::Show(SkillType type, int unlockLevel, int level, std::function<void()> down, std::function<void()> up) {
    root->SetActive(true);
    const SkillData skill = ui::Data().GetSkill(type);
    imgIcon->SetSprite(Picture(skill.spriteIcon));
    // Both levels are 0-based: an unlockLevel of 2 opens at level 2, which the label below shows
    // as "Level 3".
    const bool isLocked = level < unlockLevel;
    // A skill the upgrade just unlocked pops as its cover comes off.
    const bool unlockedNow = !isLocked && panelUnlock->activeSelf() && shownType == type;
    // Updated after the test above, which needs the previous type: an icon reused for a different
    // skill must not pop as if it had been unlocked.
    shownType = type;
    imgIcon->SetMaterial(isLocked ? ui::Materials().GetMaterial(MaterialName::GrayScale) : nullptr);
    panelUnlock->SetActive(isLocked);
    if (unlockedNow) {
        engine::Tweens::Kill(root);
        root->SetLocalScale(glm::vec3(1.3f));
        engine::Tweens::Scale(root, glm::vec3(1.f), 0.3f).SetEase(engine::Ease::OutBack).SetUnscaled();
    }
    txtLevelUnlock->SetText("Level " + std::to_string(unlockLevel + 1));
    // Replaced on each call, so a reused icon reports its current skill and not the earlier one.
    trigger->pointerDownEvent = std::move(down);
    trigger->pointerUpEvent = std::move(up);
}

engine::SpriteRef SkillCharacterUI::Picture(const SpriteRef& ref) {
    return ref.subSprite.empty() ? UltilsFuntion::LoadSpriteFromPath(ref.path) : UltilsFuntion::LoadSubSprite(ref.path, ref.subSprite);
}

// The cover itself is the record of the lock, so the answer is meaningful once Show has run.
bool SkillCharacterUI::locked() const { return panelUnlock->activeSelf(); }

}  // namespace Morrowfen
