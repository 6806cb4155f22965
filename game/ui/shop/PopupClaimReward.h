// The reward reveal: hands out a shop pack or a fixed list of rewards and shows it, a single amount
// for gold and gem packs, face-down cards for chests and offers. Everything is in the profile as
// soon as the popup is filled, before any card turns: opening and claiming only reveal and close,
// so a player who quits halfway keeps it all. Shown in CanvasPopupHome; a caller fills the
// instance Show<PopupClaimReward> answers.
//
//   auto* popup = ui::Popups().Show<PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
//   if (popup) popup->SetRewardUI(ui::Data().GetDataPack("packGold1"), ui::Sprites().GetSprite(SpriteName::PackGold2));
//
// Cards are laid out from the template's `cardSize` and `spacing`: one row below 6 cards, two rows
// from 6 (the top row takes the larger half).
#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "core/EnumTraits.h"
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

class PopupClaimReward : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupClaimReward)

    engine::Node* trMultipleReward = nullptr;
    engine::Node* trSingleReward = nullptr;
    engine::Image* imgSingleReward = nullptr;
    engine::Text* txt_single_reward = nullptr;
    engine::Image* iconCurrency = nullptr;
    engine::Button* bt_tap_open = nullptr;
    engine::Button* bt_claim = nullptr;
    const engine::Node* cardRewardPrefab = nullptr;
    glm::vec2 cardSize{200.f, 260.f};
    glm::vec2 spacing{40.f, 40.f};
    // Whether each card element has been turned face up.
    std::map<engine::Node*, bool> dictStatusCard;
    DataPackShop dataPack;
    engine::SpriteRef spriteReward;

    // Hands out a shop pack (the caller shows the popup first): a gem or gold pack in the single
    // view, a chest rolled into cards. A pack with no reward list shows no cards (logged).
    void SetRewardUI(const DataPackShop& dataPack, std::shared_ptr<const engine::Sprite> spriteReward);
    // Hands out a fixed list of (reward, amount) pairs, each granted at once; the container grows
    // so that every pair has a card.
    void ShowFixedReward(const std::vector<std::pair<RewardKey, int>>& rewards);
    // The same views for rewards already granted elsewhere (a store purchase completed while no
    // popup could be shown): nothing is written to the profile. A pack here is a gem or gold pack.
    void RevealPack(const DataPackShop& dataPack, std::shared_ptr<const engine::Sprite> spriteReward);
    void RevealFixedReward(const std::vector<std::pair<RewardKey, int>>& rewards);
    // A tap on a card: turns it face up unless it is already; the claim button comes once every
    // shown card is face up.
    void ClickCard(engine::Node* card);
    // Turns every card still face down, 0.2 s apart, and offers the claim button at once.
    void OpenAll();
    // Every card face down, still and at its size.
    void ResetCardStatus();

    bool IsOpen(engine::Node* card) const;
    // The cards shown, in child order.
    std::vector<engine::Node*> ShownCards() const;
    // Layout offsets from the container's centre of `count` cards, in order (one row below 6, two
    // rows from 6 with the top row taking ceil(count / 2)).
    static std::vector<glm::vec2> CardPositions(int count, glm::vec2 cardSize, glm::vec2 spacing);

protected:
    void RegisterSelf() override;
    void LoadPrefab() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;

private:
    void BindNewCards();
    void ShowSingleView(int amount, engine::SpriteRef currencyIcon);
    void ShowCardView();
    void RevealCards(float stagger);
    void OfferClaim();
    void LayoutCards();

    engine::Image* imgBackdrop_ = nullptr;
    float backdropAlpha_ = 1.f;
    engine::Node* trRays_ = nullptr;
    engine::Node* trRibbon_ = nullptr;
};

}  // namespace Morrowfen
