// The confirmation of a chest or a gold pack bought with gems: the pack's picture, what it
// certainly holds, its price, and the buy button that takes the gems and hands the pack to the
// reward reveal in the same handler. Shown by the shop in CanvasPopupHome.
#pragma once
#include <vector>

#include "data/DataRecords.h"
#include "engine/render/Sprite.h"
#include "ui/framework/BaseUI.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Morrowfen {

using TalvexFramework::DataPackShop;

class PopupConfirmBuy : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupConfirmBuy)

    engine::Image* imgReward = nullptr;
    engine::Node* rewardPackGold = nullptr;
    engine::Text* txt_reward_gold = nullptr;
    engine::Node* rewardPackChest = nullptr;
    engine::Button* bt_buy = nullptr;
    engine::Text* txt_price = nullptr;
    engine::Button* bt_close = nullptr;
    DataPackShop dataPack;
    engine::SpriteRef spriteReward;

    // One preview place of a chest's certain rewards: a picture and its "x2" / "+100".
    struct RewardSlot {
        engine::Node* node = nullptr;
        engine::Image* image = nullptr;
        engine::Text* txt_reward = nullptr;
        engine::Node* back = nullptr;  // a card back in the frame's window, for card rewards
    };
    const std::vector<RewardSlot>& rewardSlots() const { return slots_; }

    void SetUIReward(const DataPackShop& pack, engine::SpriteRef sprite);
    // Takes the price in gems and hands the pack out, or says "Not enough gem!" and changes nothing.
    void Buy();

protected:
    void RegisterSelf() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;

private:
    void PreviewChest();

    std::vector<RewardSlot> slots_;
    engine::Node* trPanel_ = nullptr;
    engine::Text* txtTitle_ = nullptr;     // the pack's name
    engine::Text* txtContains_ = nullptr;  // what the right side lists
};

}  // namespace Morrowfen
