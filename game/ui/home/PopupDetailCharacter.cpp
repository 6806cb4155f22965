/*
 * Fills a popup with one character's model, stats, stars and skills, and carries out its upgrade.
 * LoadUICharacter picks the character, its records and the read-only mode, then hands over to
 * ReloadDataUI, which writes the parts that change with the level. ReloadDataUI reads
 * baseDataCharacter but does not fetch it, so whoever changes the level must refresh that record
 * first, as UpgradeCard does. Models are cached by character in dictCharacterUI and belong to the
 * home scene's anchor; when that anchor changes, the cache is rebuilt.
 */
#include "ui/home/PopupDetailCharacter.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "assets/AssetLoaders.h"
#include "assets/PrefabsMgr.h"
#include "core/EnumTraits.h"
#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/HomeMgr.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModelTo2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/TutorialOverlay.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/UITabCard.h"
#include "ui/home/UltilsFuntion.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// The rig inside a character's template: the animated body, without the fighter's collider,
// health bar and behaviour, which have no business on a screen.
constexpr const char* kRigName = "contain";
// How the model is framed in the texture: a character stands about two units tall from its feet
// at the anchor.
constexpr int kModelTextureWidth = 640, kModelTextureHeight = 800;
// Half the visible height: 2.7 units in all, centred 1.05 above the feet, so the view runs from
// -0.3 to 2.4 and leaves a margin below and above a two-unit figure. The 640 by 800 texture makes
// it 2.16 units wide.
constexpr float kModelViewHalfHeight = 1.35f;
const glm::vec3 kModelCameraOffset{0.f, 1.05f, -10.f};
const glm::vec3 kModelFacing{0.f, 90.f, 0.f};
// The tutorial's pointer comes once the popup has finished growing in.
constexpr float kTutorialDelay = 0.3f;

const DataCharacterMgr& Characters() { return *ui::Data().dataCharacterMgr; }

// Goes through unsigned char because toupper is undefined for negative char values.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// One badge per rarity, a shape of its own beside the colour: "UI/rarity_common" ... "UI/rarity_unique".
std::string RarityBadgePath(CharacterRarity rarity) {
    std::string path = "UI/rarity_";
    for (char c : EnumName(rarity)) path += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

engine::Color ToColor(const ColorRGBA& c) { return engine::Color(c.r, c.g, c.b, c.a); }

// Takes a multiplier already applied to a table base, such as 1.5 * 100, and shows it as a whole
// number, here "150".
std::string Number(float product) { return std::to_string(RoundHalfEven(product)); }

// Two overloads let callers pass nodes and widgets alike: a Node pointer matches this one exactly,
// other widgets take the template and go through their node().
void Show(engine::Node* n, bool on) { n->SetActive(on); }
template <class W>
void Show(W* widget, bool on) {
    widget->node()->SetActive(on);
}

// Text that changes pops, so the eye finds what the upgrade raised.
void Pop(engine::Node* n) {
    // The previous pop is stopped first, or two tweens would drive the same scale when upgrades
    // follow quickly. The new one runs unscaled, so the game's time scale does not slow it.
    engine::Tweens::Kill(n);
    n->SetLocalScale(glm::vec3(1.25f));
    engine::Tweens::Scale(n, glm::vec3(1.f), 0.25f).SetEase(engine::Ease::OutBack).SetUnscaled();
}

}  // namespace

RankSpeed PopupDetailCharacter::RatingAttackSpeed(float speed) {
    // Seconds per attack: the fewer, the faster.
    if (speed < 1.f) return RankSpeed::VeryFast;
    // Upper bounds are exclusive: exactly 2 seconds fails this test and rates Medium.
    if (speed < 2.f) return RankSpeed::Fast;
    if (speed < 3.f) return RankSpeed::Medium;
    if (speed < 4.f) return RankSpeed::Slow;
    return RankSpeed::VerySlow;
}

// The mirror of RatingAttackSpeed, because here a larger number is faster: 0.9 rates VerySlow and
// 4.0 rates VeryFast.
RankSpeed PopupDetailCharacter::RatingMoveSpeed(float speed) {
    if (speed < 1.f) return RankSpeed::VerySlow;
    if (speed < 2.f) return RankSpeed::Slow;
    if (speed < 3.f) return RankSpeed::Medium;
    if (speed < 4.f) return RankSpeed::Fast;
    return RankSpeed::VeryFast;
}

// ReloadDataUI dereferences this template when it needs more skill icons, so it has to be loaded
// before the first character is filled in.
void PopupDetailCharacter::LoadPrefab() { skillUIPrefab = AssetLoaders::LoadPrefab(kSkillTemplate); }

void PopupDetailCharacter::GetAllComponents() {
    imgPanel = Bind<engine::Image>("Panel");
    imgFlagRarity = Bind<engine::Image>("rarity");
    txtRarity = Bind<engine::Text>("txt_rarity");
    imgRarityBadge = Bind().Under(imgFlagRarity->node()).Get<engine::Image>("badge");
    txtName = Bind<engine::Text>("txt_name");
    trContainStar = BindNode("containStars");
    // The result is dropped on purpose: the lookup makes a star without its "active" child fail
    // here, at binding, since ReloadDataUI later uses that child without a null check.
    for (size_t i = 0; i < trContainStar->childCount(); ++i) Bind().Under(trContainStar->GetChild(i)).Node("active");
    txtLevel = Bind<engine::Text>("txt_level");
    txtLock = Bind<engine::Text>("txt_lock");
    goProgress = BindNode("progress");
    const UIBinder progress = Bind().Under(goProgress);
    imgProgress = progress.Get<engine::Image>("img_progress");
    goUpgradeReady = progress.Node("upgradeReady");
    txtProgress = progress.Get<engine::Text>("txt_progress");
    btUpgrade = Bind<engine::Button>("bt_upgrade");
    txtPriceUpgrade = Bind().Under(btUpgrade->node()).Get<engine::Text>("txt_price_upgrade");
    const UIBinder fields = Bind().Under(BindNode("containFields"));
    txtClass = fields.Get<engine::Text>("txt_class");
    txtFraction = fields.Get<engine::Text>("txt_fraction");
    txtHealth = fields.Get<engine::Text>("txt_health");
    txtHealthIncrease = fields.Get<engine::Text>("txt_health_increase");
    txtAttack = fields.Get<engine::Text>("txt_attack");
    txtAttackIncrease = fields.Get<engine::Text>("txt_attack_increase");
    txtSpeedAttack = fields.Get<engine::Text>("txt_attackspeed");
    txtMovementSpeed = fields.Get<engine::Text>("txt_movementspeed");
    txtCooldown = fields.Get<engine::Text>("txt_cooldown");
    rectContentSkill = BindNode("ContentSkills");
    panelSkill = BindNode("panelSkill");
    const UIBinder skillPanel = Bind().Under(panelSkill);
    txtSkillName = skillPanel.Get<engine::Text>("txt_skill_name");
    txtSkillDescription = skillPanel.Get<engine::Text>("txt_skill_description");
    iconSkill = skillPanel.Get<engine::Image>("iconSkill");
    rawImageCharacter = Bind<engine::RawImage>("rawImageCharacter");
    // The same node carries both the raw image and a button, which is how a tap on the model is
    // received.
    btModel_ = Bind<engine::Button>("rawImageCharacter");
    imgPortrait = Bind().Under(rawImageCharacter->node()).Get<engine::Image>("portrait");
    btClose_ = Bind<engine::Button>("bt_close");
    // Icons already in the template (none in ours) are reused before new ones are made.
    for (size_t i = 0; i < rectContentSkill->childCount(); ++i)
        skillIcons.push_back(SkillCharacterUI::Bind(Bind(), rectContentSkill->GetChild(i)));
    CollectModels();
}

void PopupDetailCharacter::SetUIEvents() {
    OnClick(btClose_, [this] { Close(); });
    OnClick(btUpgrade, [this] { UpgradeCard(); });
    OnClick(btModel_, [this] { OnClickImageCharacter(); });
}

void PopupDetailCharacter::RegisterSelf() { ui::Registry().popupDetailCharacter = this; }

// Runs before the caller's LoadUICharacter, so on a first opening there is no model yet and
// ShowModelView falls back to the portrait until the character is loaded.
void PopupDetailCharacter::OnShown() {
    if (HomeMgr* home = ui::Home()) {
        // The popup's models and the player's character swap places in the home scene; either
        // anchor may be absent.
        if (home->trContainCharacterUI) home->trContainCharacterUI->SetActive(true);
        if (home->trContainPlayerCharacter) home->trContainPlayerCharacter->SetActive(false);
    }
    // A popup closed while a skill was still held down would otherwise reopen with the description
    // panel showing.
    Show(panelSkill, false);
    ShowModelView();
    // The card grows in from the middle.
    engine::Node* panel = imgPanel->node();
    engine::Tweens::Kill(panel);
    panel->SetLocalScale(glm::vec3(0.85f));
    engine::Tweens::Scale(panel, glm::vec3(1.f), 0.25f).SetEase(engine::Ease::OutBack).SetUnscaled();
}

void PopupDetailCharacter::OnHidden() {
    if (HomeMgr* home = ui::Home()) {
        if (home->trContainCharacterUI) home->trContainCharacterUI->SetActive(false);
        // Both anchors are left inactive: hiding the popup does not bring the player's character
        // back by itself.
        if (home->trContainPlayerCharacter) home->trContainPlayerCharacter->SetActive(false);
    }
    // The callback belongs to one opening. Callers set it after each show, and a later opening
    // from elsewhere does not run the earlier screen's refresh.
    callbackClickUpgrade = nullptr;
}

void PopupDetailCharacter::CollectModels() {
    HomeMgr* home = ui::Home();
    engine::Node* anchor = home ? home->trContainCharacterUI : nullptr;
    // An unchanged anchor costs one comparison, so ModelOf can call this on each request, and the
    // cached entries, null ones included, survive.
    if (anchor == modelsAnchor_) return;
    modelsAnchor_ = anchor;
    // These pointers refer to children of the previous anchor, so the map and the current model
    // are dropped together before anything can use them.
    dictCharacterUI.clear();
    goCharacterUI = nullptr;
    if (!anchor) return;
    // The anchor also holds the model camera (and may hold scenery): only children named after a
    // character are models.
    for (size_t i = 0; i < anchor->childCount(); ++i) {
        engine::Node* child = anchor->GetChild(i);
        // A child named after the None value parses as a character too, so it is excluded
        // explicitly.
        if (auto id = TryParseEnum<CharacterID>(child->name()); id && *id != CharacterID::None) dictCharacterUI[*id] = child;
    }
}

// Looks in the cache first, then builds the model from the character's template. Callers must
// accept null, which leads to the portrait.
engine::Node* PopupDetailCharacter::ModelOf(CharacterID id) {
    CollectModels();
    if (!modelsAnchor_) return nullptr;
    // A found entry may hold null: that is a remembered failure, and it is returned without trying
    // the template again.
    if (auto it = dictCharacterUI.find(id); it != dictCharacterUI.end()) return it->second;
    const engine::Node* tpl = ui::Prefabs().GetPrefab(id);
    const engine::Node* rig = tpl ? tpl->Find(kRigName) : nullptr;
    if (!rig) {
        engine::LogError("character template of " + std::string(EnumName(id)) + " has no rig \"" + kRigName +
                         "\": its portrait is shown instead");
        // Storing the null means the error is logged once for this character and anchor, not at
        // each opening.
        return dictCharacterUI[id] = nullptr;
    }
    // The wrapper is named after the character so that CollectModels can recognise it among the
    // anchor's children. The rig goes beneath it as child 0, which is where PlayModelState looks
    // for the animator.
    engine::Node* model = engine::Node::Create(std::string(EnumName(id)), modelsAnchor_);
    model->SetLocalPosition(glm::vec3(0.f));
    // The rig carries a -90 degree turn about y and is flat on screen once its fighter is turned to
    // face the opponent; the model is turned the same way, as a player's character stands.
    model->SetLocalEulerAngles(kModelFacing);
    engine::World::Instantiate(*rig, model);
    return dictCharacterUI[id] = model;
}

// Depends on goCharacterUI, so it must run again whenever the current model changes. With no
// anchor, no model or no usable render target, view stays null and the portrait is shown.
void PopupDetailCharacter::ShowModelView() {
    HomeMgr* home = ui::Home();
    engine::Node* anchor = home ? home->trContainCharacterUI : nullptr;
    engine::RenderModelTo2D* view = nullptr;
    if (anchor && goCharacterUI) {
        // The render component stays on the anchor and is reused, so its size and camera are set
        // up just once, when it is added.
        view = anchor->GetComponent<engine::RenderModelTo2D>();
        if (!view) {
            view = anchor->AddComponent<engine::RenderModelTo2D>();
            view->SetTextureSize(kModelTextureWidth, kModelTextureHeight);
            view->orthographicSize = kModelViewHalfHeight;
            view->cameraOffset = kModelCameraOffset;
            view->ApplyView();
        }
        // A device without offscreen targets gets the card portrait.
        if (!view->Ready()) view = nullptr;
    }
    rawImageCharacter->SetTexture(view ? view->texture() : nullptr);
    // Without a texture the raw image is made transparent instead of being deactivated: the
    // portrait sits beneath it in the tree and would vanish with it, as would the tap button on
    // the same node.
    rawImageCharacter->SetColor(view ? engine::Colors::White : engine::Colors::Clear);
    Show(imgPortrait, view == nullptr);
}

void PopupDetailCharacter::PlayModelState(const std::string& state) const {
    // No model, or a wrapper still without a rig, means there is nothing to animate; the check
    // also guards GetChild(0) below.
    if (!goCharacterUI || goCharacterUI->childCount() == 0) return;
    if (auto* animator = goCharacterUI->GetChild(0)->GetComponent<engine::Animator>()) animator->Play(state, -1, 0.f);
}

// A count, not an index: a result of 10 means the levels run from 0 to 9. It reads dataCharacter,
// which must already hold the right character.
int PopupDetailCharacter::MaxLevels() const { return Characters().GetMaxUpgradeCharacter(dataCharacter.Rarity); }

void PopupDetailCharacter::LoadUICharacter(CharacterID id, int level) {
    const DataCharacterMgr& chars = Characters();
    currentCharacterID = id;
    dataCharacter = chars.GetDetailDataCharacter(id);
    // The sign of the argument chooses the mode: -1 is the player's own card, 0 and up a read-only
    // one. With 10 levels in the table, a read-only level of 14 is shown as 9.
    readOnly_ = level >= 0;
    // Generated opponents are not capped by the rarity's table: a level past the top shows the top.
    if (readOnly_) level = std::min(level, MaxLevels() - 1);

    // Has to come before the loop, because it may rebuild dictCharacterUI or add the entry that
    // the loop is to switch on.
    engine::Node* model = ModelOf(id);
    // All models stand at the same anchor in front of one camera, so the others must be off or
    // they would be drawn over this one. Null entries are characters without a rig.
    for (auto& [other, node] : dictCharacterUI)
        if (node) node->SetActive(other == id);
    goCharacterUI = model;
    // A negative stored level means the card is not owned; it is raised to 0 so that the popup can
    // still show first-level stats.
    baseDataCharacter = chars.GetBaseDataCharacter(id, std::max(readOnly_ ? level : PrefsMgr::GetLevelCharacter(id), 0));
    PlayModelState(dataCharacter.defAnimUI);
    ShowModelView();
    // Set even when a model is drawn, so the portrait is right if ShowModelView has to fall back
    // to it later.
    imgPortrait->SetSprite(SkillCharacterUI::Picture(dataCharacter.spriteIcon));

    const engine::Color rarity = ToColor(GameConfig::dictColorRarityCharacter[dataCharacter.Rarity]);
    imgPanel->SetColor(rarity);
    imgFlagRarity->SetColor(rarity);
    imgRarityBadge->SetSprite(UltilsFuntion::LoadSpriteFromPath(RarityBadgePath(dataCharacter.Rarity)));
    txtRarity->SetText(Upper(EnumName(dataCharacter.Rarity)));
    txtName->SetText(dataCharacter.Name);
    txtFraction->SetText(std::string(EnumName(dataCharacter.Fraction)));
    txtClass->SetText(std::string(EnumName(dataCharacter.Class)));
    txtSpeedAttack->SetText(std::string(EnumName(RatingAttackSpeed(dataCharacter.AttackSpeed))));
    txtMovementSpeed->SetText(std::string(EnumName(RatingMoveSpeed(dataCharacter.MovementSpeed))));
    txtCooldown->SetText(std::to_string(dataCharacter.Cooldown));

    ReloadDataUI(level);
    // Must follow ReloadDataUI, whose ShowLevelPart works from the player's own spare cards and
    // may have switched the upgrade parts on. None of that applies to a read-only card.
    if (readOnly_) {
        Show(txtLevel, true);
        Show(goProgress, false);
        Show(btUpgrade, false);
        Show(goUpgradeReady, false);
        Show(txtHealthIncrease, false);
        Show(txtAttackIncrease, false);
    }
}

// Rewrites skills, stats, level part and stars from dataCharacter and baseDataCharacter. The level
// argument drives locks and texts but does not refetch the record, so the two have to agree on
// entry.
void PopupDetailCharacter::ReloadDataUI(int level) {
    // Before any character is loaded the records are empty, so there is nothing to fill in.
    if (currentCharacterID == CharacterID::None) return;
    const CharacterID id = currentCharacterID;
    if (level < 0) level = PrefsMgr::GetLevelCharacter(id);
    // A level past the table (a generated opponent, an edited profile) shows the top.
    level = std::min(level, MaxLevels() - 1);

    // Skills, in the character's order; icons beyond the list are hidden, not destroyed.
    const auto& skills = dataCharacter.skills;
    // Icons are kept between characters and grow to the longest skill list seen: after a character
    // with 4 skills, one with 2 reuses the first two and hides the rest.
    while (skillIcons.size() < skills.size())
        skillIcons.push_back(SkillCharacterUI::Bind(Bind(), engine::World::Instantiate(*skillUIPrefab, rectContentSkill)));
    for (size_t i = 0; i < skillIcons.size(); ++i) {
        if (i >= skills.size()) {
            skillIcons[i].root->SetActive(false);
            continue;
        }
        // The handlers capture the skill type by value, because they run long after this loop has
        // ended.
        const auto [type, unlock] = skills[i];
        // (an init-capture: Clang before 16, the browser build's compiler, cannot capture a binding)
        skillIcons[i].Show(type, unlock, level, [this, type = type] { OnPointerDownSkill(type); },
                           [this, type = type] { OnPointerUpSkill(type); });
    }

    // The character's own multiplier times the level's base value: 1.5 with a base of 100 shows
    // 150.
    txtHealth->SetText(Number(dataCharacter.Health * float(baseDataCharacter.baseHealth)));
    txtAttack->SetText(Number(dataCharacter.Damage * float(baseDataCharacter.baseDamage)));
    ShowLevelPart(level);

    for (size_t i = 0; i < trContainStar->childCount(); ++i) {
        engine::Node* star = trContainStar->GetChild(i)->Find("active");
        const bool lit = int(i) < baseDataCharacter.star;
        // The old state is read before SetActive overwrites it, so just the stars going from dark
        // to lit pop: from 2 stars to 3, the third one alone.
        if (lit && !star->activeSelf() && isShown()) Pop(star);
        star->SetActive(lit);
    }
}

// Chooses between four states: not owned, at the top level, short of cards, and ready to upgrade.
void PopupDetailCharacter::ShowLevelPart(int level) {
    const int top = MaxLevels();
    const std::string levelText = "LEVEL " + std::to_string(level + 1) + "/" + std::to_string(top);
    // Hidden up front so that each early return below leaves them off; the ready case at the end
    // turns them back on.
    Show(txtHealthIncrease, false);
    Show(txtAttackIncrease, false);
    Show(goUpgradeReady, false);
    // Not owned. The lock text appears while campaign progress is below the requirement: with
    // unlockRequire 5 it shows at 4 and is gone at 5.
    if (level < 0) {
        Show(txtLevel, false);
        Show(goProgress, false);
        Show(btUpgrade, false);
        const bool locked = PrefsMgr::LevelCampain() < dataCharacter.unlockRequire;
        Show(txtLock, locked);
        if (locked) txtLock->SetText("COMPLETE CAMPAIN LEVEL " + std::to_string(dataCharacter.unlockRequire) + " to UNLOCK");
        return;
    }
    Show(txtLevel, true);
    txtLevel->SetText(levelText);
    // Level is 0-based, so with 10 levels index 9 is the last. The lock text doubles as the "MAX
    // UPGRADE" label.
    if (level >= top - 1) {
        Show(goProgress, false);
        Show(btUpgrade, false);
        Show(txtLock, true);
        txtLock->SetText("MAX UPGRADE");
        return;
    }
    Show(txtLock, false);
    Show(goProgress, true);
    const int spare = Characters().GetTotalCardRemain(currentCharacterID);
    const int needed = baseDataCharacter.copiesUpgrade;
    // Zero needed would divide by zero, so the bar is full; the comparison below then counts the
    // card as ready too.
    UITabCard::SetFillProgressBar(imgProgress, needed > 0 ? float(spare) / float(needed) : 1.f);
    txtProgress->SetText(std::to_string(spare) + "/" + std::to_string(needed));
    const bool ready = spare >= needed;
    // The button depends on cards alone. Gold is checked on the tap, so a player short of gold
    // still sees the price.
    Show(btUpgrade, ready);
    if (!ready) return;
    Show(goUpgradeReady, true);
    txtPriceUpgrade->SetText(std::to_string(baseDataCharacter.priceUpgrade));
    // This row exists because the top level has already returned above.
    const BaseDataCharacter next = Characters().GetBaseDataCharacter(currentCharacterID, level + 1);
    Show(txtAttackIncrease, true);
    Show(txtHealthIncrease, true);
    // The increase is the multiplier times the difference of the two bases: 1.5 with bases 20 and
    // 24 gives "+6".
    txtAttackIncrease->SetText("+" + Number(dataCharacter.Damage * float(next.baseDamage - baseDataCharacter.baseDamage)));
    txtHealthIncrease->SetText("+" + Number(dataCharacter.Health * float(next.baseHealth - baseDataCharacter.baseHealth)));
}

void PopupDetailCharacter::UpgradeCard() {
    // Reached from the button and from the tutorial: every condition of the offer is checked again
    // here, so a second tap in the same frame, an opponent's card or a card at the top does nothing.
    const CharacterID id = currentCharacterID;
    if (readOnly_ || id == CharacterID::None) return;
    const DataCharacterMgr& chars = Characters();
    const int level = PrefsMgr::GetLevelCharacter(id);
    // Rejects a card that is not owned as well as one already at the last index.
    if (level < 0 || level >= MaxLevels() - 1) return;
    // Read from the stored level at this moment, not from baseDataCharacter, so the price and card
    // count match what the profile holds now.
    const BaseDataCharacter row = chars.GetBaseDataCharacter(id, level);
    // Spare cards are compared here, not subtracted; the method itself writes gold and level.
    if (chars.GetTotalCardRemain(id) < row.copiesUpgrade) return;
    // The button shows the price: the upgrade costs exactly that, or nothing changes.
    const int gold = PrefsMgr::Gold();
    // Gold equal to the price is enough and leaves 0.
    if (gold < row.priceUpgrade) {
        ui::Popups().ShowPopupText("Not enough gold!", CanvasType::CanvasPopupGeneral);
        return;
    }
    // Gold and level are written together, in this frame: the profile commits them as one.
    PrefsMgr::SetGold(gold - row.priceUpgrade);
    PrefsMgr::AddLevelCharacter(id, 1);
    // Must precede ReloadDataUI, which would otherwise show the new level with the old level's
    // stats and stars.
    baseDataCharacter = chars.GetBaseDataCharacter(id, std::max(PrefsMgr::GetLevelCharacter(id), 0));
    ReloadDataUI(-1);
    Pop(txtLevel->node());
    Pop(txtHealth->node());
    Pop(txtAttack->node());
    PlayModelState(dataCharacter.clickAnimUI);
    // Listeners and the callback come last, so whatever they read from the profile already has the
    // new gold and level.
    ui::Events().onCardChange.Raise(id);
    if (callbackClickUpgrade) callbackClickUpgrade();
}

// Fills the one shared description panel and shows it for as long as the icon is held;
// OnPointerUpSkill hides it.
void PopupDetailCharacter::OnPointerDownSkill(SkillType type) {
    const SkillData skill = ui::Data().GetSkill(type);
    iconSkill->SetSprite(SkillCharacterUI::Picture(skill.spriteIcon));
    txtSkillName->SetText(skill.skillName);
    txtSkillDescription->SetText(skill.skillDescription);
    Show(panelSkill, true);
    engine::Tweens::Kill(panelSkill);
    panelSkill->SetLocalScale(glm::vec3(0.9f));
    engine::Tweens::Scale(panelSkill, glm::vec3(1.f), 0.15f).SetEase(engine::Ease::OutBack).SetUnscaled();
}

// The type is not needed, since all icons share the same panel.
void PopupDetailCharacter::OnPointerUpSkill(SkillType) { Show(panelSkill, false); }

void PopupDetailCharacter::OnClickImageCharacter() { PlayModelState(dataCharacter.clickAnimUI); }

// The wait exceeds the 0.25 seconds of the growth started in OnShown, so the pointer aims at a
// button that has stopped moving.
void PopupDetailCharacter::ShowTutUpgradeCard() { ui::PointTutorialAfter(kTutorialDelay, btUpgrade->node()); }

void PopupDetailCharacter::ShowTutClosePopup() { ui::PointTutorialAfter(kTutorialDelay, btClose_->node()); }

}  // namespace Morrowfen
