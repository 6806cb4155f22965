/*
 * Finds a level button's child nodes by name, then turns a level number and the player's saved
 * progress into which of them are shown. Bind has to run before SetLevel, which writes straight to
 * the bound label. SetLevel reads the progress afresh on each call, so calling it again with an
 * unchanged level is what brings new progress onto the button.
 */
#include "ui/home/map/ModelLevelButton.h"

#include "engine/render/AssetError.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "persistence/PrefsMgr.h"

namespace {

using TalvexFramework::PrefsMgr;

constexpr float kPopSeconds = 0.35f;
constexpr float kShrinkSeconds = 0.2f;

engine::Node* Part(engine::Node* button, const char* name, const std::string& layoutPath, bool required) {
    for (size_t i = 0; i < button->childCount(); ++i)
        if (button->GetChild(i)->name() == name) return button->GetChild(i);
    if (required)
        throw engine::AssetError(layoutPath, "level button \"" + button->name() + "\" has no child \"" + name + "\"");
    return nullptr;
}

// Shows or hides a part at once, stopping whatever animation it was running.
void Snap(engine::Node* n, bool shown) {
    // Optional parts that the layout left out arrive here as null.
    if (!n) return;
    engine::Tweens::Kill(n);
    // A pop or shrink stopped halfway can leave a partial scale behind.
    n->SetLocalScale(glm::vec3(1.f));
    n->SetActive(shown);
}

// Pops a part in or shrinks it away; a part already in that state is left as it is.
void Animate(engine::Node* n, bool shown) {
    if (!n || n->activeSelf() == shown) return;
    engine::Tweens::Kill(n);
    if (shown) {
        n->SetLocalScale(glm::vec3(0.f));
        n->SetActive(true);
        engine::Tweens::Scale(n, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack);
    } else {
        // The part stays active while it shrinks and is hidden before its scale returns to 1, so
        // it never flashes at full size.
        engine::Tweens::Scale(n, 0.f, kShrinkSeconds).SetEase(engine::Ease::InBack).OnComplete([n] {
            n->SetActive(false);
            n->SetLocalScale(glm::vec3(1.f));
        });
    }
}

}  // namespace

ModelLevelButton ModelLevelButton::Bind(engine::Node* button, const std::string& layoutPath) {
    ModelLevelButton b;
    b.trContain = button;
    engine::Node* label = Part(button, "txt_level", layoutPath, true);
    b.txtLevel = label->GetComponent<engine::TextMesh>();
    if (!b.txtLevel)
        throw engine::AssetError(layoutPath, "level button \"" + button->name() + "\": \"txt_level\" has no TextMesh");
    b.goActive = Part(button, "active", layoutPath, true);
    b.rewardGoldChest = Part(button, "reward_gold_chest", layoutPath, true);
    b.rewardRareChest = Part(button, "reward_rare_chest", layoutPath, true);
    b.rewardGem = Part(button, "reward_gem", layoutPath, true);
    b.goDone = Part(button, "done", layoutPath, false);
    b.goCurrent = Part(button, "current", layoutPath, false);
    b.goLock = Part(button, "lock", layoutPath, false);
    return b;
}

std::string ModelLevelButton::LevelLabel(int level) { return level <= 0 ? "Start" : std::to_string(level); }

void ModelLevelButton::SetLevel(int newLevel) {
    // The first call counts as a relabel even for level 0, which equals the field's initial value;
    // otherwise the label would not be written.
    const bool relabel = !labelled_ || newLevel != level;
    labelled_ = true;
    level = newLevel;
    if (relabel) txtLevel->SetText(LevelLabel(level));

    const int progress = PrefsMgr::LevelCampain();
    const bool unlocked = level <= progress;
    // With progress 20, level 20 is both unlocked and still to beat, while level 19 is done.
    const bool toBeat = level > 0 && level >= progress;
    // The widest interval is tested first because the multiples overlap: 40 gives only gold, 30
    // only rare, 25 only gem.
    const bool gold = toBeat && level % 20 == 0;
    const bool rare = toBeat && !gold && level % 10 == 0;
    const bool gem = toBeat && !gold && !rare && level % 5 == 0;

    auto show = relabel ? Snap : Animate;
    show(goActive, unlocked);
    show(goLock, !unlocked);
    show(goDone, level < progress);
    show(goCurrent, level == progress);
    show(rewardGoldChest, gold);
    show(rewardRareChest, rare);
    show(rewardGem, gem);
}
