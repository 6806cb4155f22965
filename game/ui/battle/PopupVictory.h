// The popup of a won battle: it rolls the level's reward list and pays it at once, pops the reward
// cards in face down, turns them over on a tap, offers a bonus card for a rewarded video, and leads
// home. Shown by the fallen tower in CanvasPopupGameplay.
#pragma once
#include <functional>

#include "core/Enums.h"
#include "data/ModelDataChest.h"
#include "ui/framework/BaseUI.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace Morrowfen {

class PopupVictory : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupVictory)

    // Rolls `rewards` into the cards of `container` (growing it so that every reward has a card)
    // and, with `isClaimReward`, pays them into the profile. With `isActiveLastCard` the
    // container's last child is reserved and left untouched.
    static void SetRewardCards(const TalvexFramework::RewardList& rewards, engine::Node* container,
                               const engine::Node* cardPrefab, bool isClaimReward, bool isSetColorBackface,
                               bool isActiveLastCard);

    engine::Button* btTapOpen = nullptr;
    engine::Node* footerButton = nullptr;
    engine::Button* bt_home = nullptr;
    engine::Button* bt_continue = nullptr;
    engine::Node* trContainReward = nullptr;
    engine::Button* trCardBonus = nullptr;
    const engine::Node* cardRewardPrefab = nullptr;

    // What a completed bonus video does: one bonus of 3-5 cards of a random Common character,
    // granted whether or not the popup is still up, and shown on "CardBonus" only while the
    // showing it was made in lasts.
    std::function<void()> MakeBonusReward();

protected:
    void LoadPrefab() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;

private:
    void OpenCards();
    void ClickCardBonus();
    void BackHome();

    engine::Node* trRays_ = nullptr;
    engine::Node* trRibbon_ = nullptr;
    engine::Node* trTapHint_ = nullptr;
    engine::Image* imgBackdrop_ = nullptr;
    float backdropAlpha_ = 1.f;
};

}  // namespace Morrowfen
