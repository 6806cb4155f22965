// The home screen's frame: a header with the player's gold, gems, experience bar, level and arena
// score, kept up to date through the event hub whether or not the screen is up, and a footer of five
// tab buttons that switch the content between the shop, the cards, the campaign map, the arena and
// the settings. It sits in the home popup layer, above the tab screens it switches, and leaves the
// middle of the screen clear for the campaign map of the map tab.
#pragma once
#include <array>
#include <optional>

#include "core/Enums.h"
#include "ui/framework/BaseUI.h"

namespace engine {
class Animator;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Morrowfen {
class ITutorialFocus;
}

class UIHome : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(UIHome)

    static constexpr int kTabCount = 5;
    static constexpr int kTabMap = 2;
    static constexpr int kTabCards = 1;
    // The screen each tab shows in the home layer; the map tab shows the campaign map object instead.
    static constexpr std::array<std::optional<UIName>, kTabCount> kTabScreens = {
        UIName::UIShop, UIName::UITabCard, std::nullopt, UIName::UIArena, UIName::UISetting};

    engine::Node* trContainButton = nullptr;   // "containButtons": the tab buttons, in tab order
    engine::Text* txtExp = nullptr;            // "txt_exp": "{0}/{1}" within the level
    engine::Text* txtGold = nullptr;           // "txt_totalcoin"
    engine::Text* txtGem = nullptr;            // "txt_totalGem"
    engine::Text* txtArenaScore = nullptr;     // "txt_arena_Score"
    engine::Text* txtLevelPlayer = nullptr;    // "txt_levelPlayer"
    engine::Image* imgLevelProgress = nullptr; // "exp_progress": filled 0..1 within the level
    int lastIndexTab = -1;                     // the selected tab; -1 before the first selection

    // Selects a tab: the selected button rises and lights up ("Show"), the one before settles
    // ("Hide"), and the content follows the tab. A forced call replays the selection even for the
    // selected tab. The tab buttons are inert while the tutorial teaches the team editor.
    void OnClickTab(int indexTab, bool forceClick);

    void UpdateUIGold(int value);
    void UpdateUIGem(int value);
    void UpdateUIScoreArena(int value);
    void UpdateUILevelPlayer(int value);
    // The experience within the level reached with `value` in total, the level and the bar; past the
    // level table the header keeps what it shows ("MAX" in the template).
    void UpdateUIExp(int value);

    // Points the tutorial at tab button `indexTab`.
    void ShowTutClickTab(Morrowfen::ITutorialFocus* tutorial, int indexTab);

    int tabCount() const;
    engine::Node* TabButton(int indexTab) const;  // null outside the buttons

protected:
    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void RegisterSelf() override;
    void OnFirstFrame() override;
    void OnShown() override;

private:
    static bool TabsInert();
    engine::Animator* TabAnimator(int indexTab) const;
    void SwitchContent(int indexTab);
};
