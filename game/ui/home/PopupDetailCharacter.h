// The character detail: the card's model, stats, stars and skills, and its upgrade.
//
// The model is the character's own rig, kept (one per character) under the home scene's anchor
// `HomeMgr::trContainCharacterUI` and drawn into "rawImageCharacter" through a render texture; when
// there is no anchor to draw from, the card portrait stands in.
//
//   auto* detail = ui::Popups().Show<PopupDetailCharacter>(UIName::PopupDetailCharacter, CanvasType::CanvasPopupHome);
//   detail->LoadUICharacter(CharacterID::Wukong, -1);          // the player's own card
//   detail->callbackClickUpgrade = [this] { ReloadUITeamPlayer(); };
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "core/Enums.h"
#include "data/DataRecords.h"
#include "ui/framework/BaseUI.h"
#include "ui/home/SkillCharacterUI.h"

namespace engine {
class Button;
class Image;
class Node;
class RawImage;
class Text;
}  // namespace engine

namespace Morrowfen {

class PopupDetailCharacter : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupDetailCharacter)

    static constexpr const char* kSkillTemplate = "UI/skillCharacter";

    const engine::Node* skillUIPrefab = nullptr;
    engine::Image* imgPanel = nullptr;
    engine::Image* imgFlagRarity = nullptr;
    engine::Text* txtRarity = nullptr;
    engine::Image* imgRarityBadge = nullptr;  // "badge" in "rarity": the rarity's shape
    engine::Text* txtName = nullptr;
    engine::Node* trContainStar = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtLock = nullptr;
    engine::Node* goProgress = nullptr;
    engine::Image* imgProgress = nullptr;
    engine::Node* goUpgradeReady = nullptr;
    engine::Text* txtProgress = nullptr;
    engine::Button* btUpgrade = nullptr;
    engine::Text* txtPriceUpgrade = nullptr;
    engine::Text* txtClass = nullptr;
    engine::Text* txtFraction = nullptr;
    engine::Text* txtHealth = nullptr;
    engine::Text* txtHealthIncrease = nullptr;
    engine::Text* txtAttack = nullptr;
    engine::Text* txtAttackIncrease = nullptr;
    engine::Text* txtSpeedAttack = nullptr;
    engine::Text* txtMovementSpeed = nullptr;
    engine::Text* txtCooldown = nullptr;
    engine::Node* rectContentSkill = nullptr;
    engine::Node* panelSkill = nullptr;
    engine::Text* txtSkillName = nullptr;
    engine::Text* txtSkillDescription = nullptr;
    engine::Image* iconSkill = nullptr;
    engine::RawImage* rawImageCharacter = nullptr;
    engine::Image* imgPortrait = nullptr;  // "portrait": the card picture, when no model can be drawn

    CharacterID currentCharacterID = CharacterID::None;
    TalvexFramework::ModelDataCharacter dataCharacter;
    TalvexFramework::BaseDataCharacter baseDataCharacter;
    std::map<CharacterID, engine::Node*> dictCharacterUI;
    engine::Node* goCharacterUI = nullptr;
    std::vector<SkillCharacterUI> skillIcons;
    // Runs after an upgrade made here; the team screen sets it, hiding the popup clears it.
    std::function<void()> callbackClickUpgrade;

    // Fills the popup (the caller shows it first). `level` -1 is the player's own card at its stored
    // level; a level of 0 or more is a read-only view of that level (an opponent's card).
    void LoadUICharacter(CharacterID id, int level);
    // Refills the level-dependent part; -1 is the player's stored level.
    void ReloadDataUI(int level);
    // Raises the player's card one level, when it is owned, below the top, with the spare cards and
    // the gold it needs.
    void UpgradeCard();
    // Point the tutorial at the upgrade button / at the close button.
    void ShowTutUpgradeCard();
    void ShowTutClosePopup();

    static RankSpeed RatingAttackSpeed(float speed);
    static RankSpeed RatingMoveSpeed(float speed);
    void OnPointerDownSkill(SkillType type);
    void OnPointerUpSkill(SkillType type);
    void OnClickImageCharacter();

    // Whether the card shown is a read-only view (an opponent's card at a given level).
    bool isReadOnly() const { return readOnly_; }

protected:
    void LoadPrefab() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void RegisterSelf() override;
    void OnShown() override;
    void OnHidden() override;

private:
    // The model of `id` under the anchor, made from the character's template on first need; null
    // (portrait shown instead) without an anchor or without a rig in the template.
    engine::Node* ModelOf(CharacterID id);
    // Reads the anchor's children named after characters (other children are skipped).
    void CollectModels();
    // Points "rawImageCharacter" at the anchor's render texture, or shows the portrait.
    void ShowModelView();
    void PlayModelState(const std::string& state) const;
    int MaxLevels() const;
    void ShowLevelPart(int level);

    engine::Button* btClose_ = nullptr;
    engine::Button* btModel_ = nullptr;
    engine::Node* modelsAnchor_ = nullptr;  // the anchor dictCharacterUI was read from
    bool readOnly_ = false;
};

}  // namespace Morrowfen
