// The popup of a lost battle: face-down consolation cards that a rewarded video turns into the
// "loseLevel" rewards, a way home, and a restart against the same opponent. Shown by the fallen
// tower in CanvasPopupGameplay.
#pragma once
#include <functional>

#include "ui/framework/BaseUI.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace Morrowfen {

class PopupFailed : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupFailed)

    engine::Node* trContainReward = nullptr;
    engine::Button* bt_free_reward = nullptr;
    engine::Button* bt_back = nullptr;
    engine::Button* bt_restart = nullptr;
    const engine::Node* cardRewardPrefab = nullptr;

    // What a completed free-reward video does: the "loseLevel" list rolled and granted whether or
    // not the popup is still up, and shown on the cards only while the showing it was made in lasts.
    std::function<void()> MakeFreeReward();

protected:
    void LoadPrefab() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;

private:
    void ClickFreeReward();
    void BackHome();
    void Restart();

    engine::Node* trRibbon_ = nullptr;
    engine::Image* imgBackdrop_ = nullptr;
    float backdropAlpha_ = 1.f;
};

}  // namespace Morrowfen
