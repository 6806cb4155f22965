/*
 * Binds the parts of one card widget and refills them for a character. GetCardUIContent must run
 * first, since every other method works through the pointers it stores. LoadFixedData paints what
 * depends on the character alone; ShowPlayerCard then adds ownership, level and upgrade progress
 * from the profile, while ShowOtherCard shows a given level without reading the profile. Both of
 * these go through ShowOwned, so a card reused for another character has its lock and greying set
 * afresh.
 */
#include "ui/home/ModelCardUI.h"

#include <cctype>
#include <string>

#include "assets/MaterialMgr.h"
#include "core/EnumTraits.h"
#include "core/GameConfig.h"
#include "data/GameDataMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIBinder.h"
#include "ui/home/UITabCard.h"
#include "ui/home/UltilsFuntion.h"

using namespace TalvexFramework;

namespace {

engine::Color ToColor(const ColorRGBA& c) { return engine::Color(c.r, c.g, c.b, c.a); }

// An empty subSprite means the path is loaded as a sprite by itself; otherwise the named piece is
// taken from the file at that path.
engine::SpriteRef TableSprite(const SpriteRef& ref) {
    return ref.subSprite.empty() ? UltilsFuntion::LoadSpriteFromPath(ref.path) : UltilsFuntion::LoadSubSprite(ref.path, ref.subSprite);
}

// The badges are drawn one per rarity: "UI/rarity_common" ... "UI/rarity_unique".
engine::SpriteRef RarityBadge(CharacterRarity rarity) {
    std::string path = "UI/rarity_";
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    for (char c : EnumName(rarity)) path += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return UltilsFuntion::LoadSpriteFromPath(path);
}

}  // namespace

ModelCardUI ModelCardUI::GetCardUIContent(const UIBinder& bind, engine::Node* card) {
    // The lookups are scoped to this card, because sibling cards carry parts with the same names.
    const UIBinder in = bind.Under(card);
    ModelCardUI m;
    m.trContain = in.Get<engine::RectTransform>("");
    m.btCard = in.Get<engine::Button>("");
    m.imgFrame = in.Get<engine::Image>("");
    m.imgMask = in.Get<engine::Image>("mask");
    m.imgCharacter = in.Get<engine::Image>("img_character");
    m.goUsing = in.Node("goUsing");
    m.txtEnergy = in.Get<engine::Text>("txt_energy");
    m.goLock = in.Node("goLock");
    m.txtLevel = in.Get<engine::Text>("txt_level");
    m.imgProgress = in.Get<engine::Image>("img_progress");
    m.btUpgrade = in.Node("bt_upgrade");
    m.txtProgress = in.Get<engine::Text>("txt_progress");
    m.goContent = in.Node("content");
    m.goUpgrade = in.Node("upgrade");
    m.imgRarity = in.Get<engine::Image>("img_rarity");
    return m;
}

engine::Node* ModelCardUI::root() const { return trContain->node(); }
// Switching the parent off hides the cost text together with the badge around it.
engine::Node* ModelCardUI::energyBadge() const { return txtEnergy->node()->parent(); }
void ModelCardUI::SetShown(bool shown) { root()->SetActive(shown); }

void ModelCardUI::LoadFixedData(CharacterID id) {
    const ModelDataCharacter data = ui::Data().dataCharacterMgr->GetDetailDataCharacter(id);
    imgCharacter->SetSprite(TableSprite(data.spriteIcon));
    txtEnergy->SetText(std::to_string(data.EnergyCost));
    imgFrame->SetColor(ToColor(GameConfig::dictColorRarityCharacter[data.Rarity]));
    imgMask->SetColor(ToColor(GameConfig::dictColorRarityInside[data.Rarity]));
    imgRarity->SetSprite(RarityBadge(data.Rarity));
}

// Sets both states in full, so the null material also takes the greying off a card that was locked
// before.
void ModelCardUI::ShowOwned(bool owned) {
    goLock->SetActive(!owned);
    imgCharacter->SetMaterial(owned ? nullptr : ui::Materials().GetMaterial(MaterialName::GrayScale));
    energyBadge()->SetActive(owned);
    txtLevel->node()->SetActive(owned);
}

void ModelCardUI::ShowPlayerCard(CharacterID id) {
    const DataCharacterMgr& chars = *ui::Data().dataCharacterMgr;
    // Ownership is decided by the card count, not by the stored level.
    const bool owned = PrefsMgr::GetCardCharacter(id) > 0;
    ShowOwned(owned);
    if (!owned) {
        goUpgrade->SetActive(false);
        return;
    }
    const int level = PrefsMgr::GetLevelCharacter(id);
    const int top = chars.GetMaxUpgradeCharacter(chars.GetDetailDataCharacter(id).Rarity);
    // Levels are 0-based and top is a count: with 10 levels, index 9 is the last and reads "MAX".
    if (level >= top - 1) {
        txtLevel->SetText("MAX");
        goUpgrade->SetActive(false);
        return;
    }
    txtLevel->SetText("Level " + std::to_string(level + 1));
    goUpgrade->SetActive(true);
    const int spare = chars.GetTotalCardRemain(id);
    const int needed = chars.GetBaseDataCharacter(id, level).copiesUpgrade;
    // A requirement of zero would divide by zero, so it counts as a full bar; 3 spare of 10 needed
    // gives 0.3.
    UITabCard::SetFillProgressBar(imgProgress, needed > 0 ? float(spare) / float(needed) : 1.f);
    txtProgress->SetText(std::to_string(spare) + "/" + std::to_string(needed));
    const bool ready = spare >= needed;
    btUpgrade->SetActive(ready);
    // A ready upgrade beckons: the arrow breathes while it is shown.
    engine::Tweens::Kill(btUpgrade);
    // The loop may be stopped mid-swing, so the scale returns to 1 before a new loop starts or the
    // arrow is left hidden.
    btUpgrade->SetLocalScale(glm::vec3(1.f));
    if (ready)
        engine::Tweens::Scale(btUpgrade, glm::vec3(1.18f), 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

void ModelCardUI::ShowOtherCard(int level) {
    ShowOwned(true);
    txtLevel->SetText("Level " + std::to_string(level + 1));
    goUpgrade->SetActive(false);
}

// Keeping the subscription in clickAction_ is what prevents refills from stacking several actions
// on one button.
void ModelCardUI::SetClickAction(std::function<void()> action) { clickAction_ = btCard->onClick.Subscribe(std::move(action)); }
void ModelCardUI::ClearClickAction() { clickAction_.Reset(); }

// The card shrinks at once and the delay holds back just the growth, so different delays make a
// row pop in sequence.
void ModelCardUI::Pop(float delay) const {
    engine::Node* n = root();
    engine::Tweens::Kill(n);
    n->SetLocalScale(glm::vec3(0.86f));
    engine::Tweens::Scale(n, glm::vec3(1.f), 0.22f).SetEase(engine::Ease::OutBack).SetDelay(delay);
}
