// The team screen between the campaign map and a battle: the player's team in use (one of three,
// switched with next and previous) beside the opponent team of the chosen level. Any card opens its
// detail; a rewarded video replaces a generated opponent; fight enters the battle.
//
// The map's level click, in order (ShowForCampainLevel does exactly this):
//   StaticVariable::currentLevelCampain = index;
//   auto* screen = popups.Show<UIEnterBattle>(UIName::UIEnterBattle, CanvasType::CanvasPopupHome);
//   screen->SetParaBattle(BattleType::Campain, {index});
//   screen->ReloadUITeamOpponent(data.GetTeamLevelCampain(index));
#pragma once
#include <functional>
#include <vector>

#include "core/Enums.h"
#include "persistence/DataTeamSave.h"
#include "ui/framework/BaseUI.h"
#include "ui/home/ModelCardUI.h"

namespace engine {
class Button;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace Morrowfen {

class UIEnterBattle : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UIEnterBattle)

    engine::Node* trTeamPlayer = nullptr;
    engine::Node* trTeamOpponent = nullptr;
    engine::Image* imgAvatarPlayer = nullptr;
    engine::Text* txtNamePlayer = nullptr;
    engine::Text* txtLevelPlayer = nullptr;
    engine::Image* imgAvatarOpponent = nullptr;
    engine::Text* txtNameOpponent = nullptr;
    engine::Text* txtLevelOpponent = nullptr;
    engine::Text* txtTeam = nullptr;
    std::vector<ModelCardUI> teamPlayer;    // one per child of trTeamPlayer, in child order
    std::vector<ModelCardUI> teamOpponent;  // one per child of trTeamOpponent
    engine::Button* bt_exchangeopponent = nullptr;

    // Opens the screen for a campaign level as the map's level click does. Null (with the reason
    // logged) for an index outside the campaign or when the screen cannot be shown.
    static UIEnterBattle* ShowForCampainLevel(int levelIndex);

    // Sets the battle mode; for Campain also the level, paras[0] (a 0-based index).
    void SetParaBattle(BattleType battleType, const std::vector<int>& paras);
    // The opponent of the coming battle: handed to the battle manager and shown, slot i in widget i.
    void ReloadUITeamOpponent(const TalvexFramework::DataTeamSave& teamOpponent);
    // The player's team in use and its number.
    void ReloadUITeamPlayer();
    void ReloadCardPlayer(ModelCardUI& widget, CharacterID id);
    void ReloadCardOpponent(ModelCardUI& widget, const TalvexFramework::DataSlotSave& slot);
    // Enters the battle, unless the team in use has no card to play ("Team is emplty!").
    void EnterGame();
    // True when no slot of the team in use holds a card the player owns.
    bool CheckTeamEmpty() const;
    // The team in use, cycling 0..2; stored at once.
    void NextTeam();
    void PrevTeam();
    // The fight button's box, for the tutorial's pointer.
    engine::RectTransform* GetRectBtFight() const;
    void OnClickCardPlayer(ModelCardUI& widget, CharacterID id);
    void OnClickCardOpponent(CharacterID id, int level);
    // The change-opponent button: a rewarded video, then a new opponent for this level.
    void ChangeOpponent();
    // What the video's reward runs for the level shown now. It may come late: the new team is kept
    // whatever happens, and shown (and handed to the battle manager) only while this screen is
    // still up for that level and no battle has begun.
    std::function<void()> RewardChangeOpponent();

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnCreated() override;
    void OnShown() override;

private:
    // The opponent's level text and the change button: "Level 1" and no button on hand-made levels.
    void ShowOpponentHeader();

    engine::Button* btFight_ = nullptr;
    engine::Button* btClose_ = nullptr;
    engine::Button* btNext_ = nullptr;
    engine::Button* btPrev_ = nullptr;
    engine::Node* vs_ = nullptr;
};

}  // namespace Morrowfen
