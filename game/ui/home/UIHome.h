// The home screen: a header with the player's gold, gems and level, kept up to date as the profile
// changes, and the way into the campaign: one button that opens the team screen for the next level
// to beat.
#pragma once
#include "ui/framework/BaseUI.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

class UIHome : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UIHome)

    engine::Text* txtGold = nullptr;         // "txt_totalcoin"
    engine::Text* txtGem = nullptr;          // "txt_totalGem"
    engine::Text* txtLevelPlayer = nullptr;  // "txt_levelPlayer"
    engine::Button* btPlay = nullptr;        // "bt_play"
    engine::Text* txtPlay = nullptr;         // "txt_play": "Play level {0}"

    void UpdateUIGold(int value);
    void UpdateUIGem(int value);
    // The player level reached with `value` experience; left as it is past the level table.
    void UpdateUIExp(int value);
    // The campaign level the play button opens: the first not yet beaten, at most the last one.
    static int NextCampainLevel();
    // The play button: the team screen for NextCampainLevel, as the map's level click opens it.
    void PlayNextLevel();

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnShown() override;
};
