/*
 * Shows what a gold pack or chest bought with gems will give, and carries out the purchase.
 * SetUIReward keeps its own copy of the pack and picture and fills one of two reward areas, with
 * PreviewChest listing a chest's certain rows. Buy works from that stored copy, so SetUIReward has
 * to run before the buy button means anything. After its checks, Buy opens the reward reveal,
 * takes the gems, passes the pack on and closes this popup.
 */
#include "ui/shop/PopupConfirmBuy.h"

#include <charconv>

#include "assets/SpriteMgr.h"
#include "core/GameConfig.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/PopupAnimations.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/shop/PopupClaimReward.h"
#include "ui/shop/ShopTexts.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// A gem price as the shop table writes it; nullopt for text that is no whole, non-negative number.
std::optional<int> GemPrice(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "80" gives 80 while "80 gems", an empty text, "-5" and a
    // number too large for int all give nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The picture of a currency in the preview: the experience icon, or the smallest gem or gold pile.
engine::SpriteRef CurrencySprite(CurrencyType currency) {
    switch (currency) {
        case CurrencyType::Gem: return ui::Sprites().GetSprite(SpriteName::PackGem1);
        case CurrencyType::Gold: return ui::Sprites().GetSprite(SpriteName::PackGold1);
        default: return ui::Sprites().GetSprite(currency);
    }
}

}  // namespace

void PopupConfirmBuy::RegisterSelf() { ui::Registry().popupConfirmBuy = this; }

void PopupConfirmBuy::GetAllComponents() {
    imgReward = Bind<engine::Image>("imgReward");
    rewardPackGold = BindNode("rewardPackGold");
    txt_reward_gold = Bind().Under(rewardPackGold).Get<engine::Text>("txt_reward_gold");
    rewardPackChest = BindNode("rewardPackChest");
    bt_buy = Bind<engine::Button>("bt_buy");
    // The lookup starts from the button's node, so bt_buy has to be bound first.
    txt_price = Bind().Under(bt_buy->node()).Get<engine::Text>("txt_price");
    bt_close = Bind<engine::Button>("bt_close");
    trPanel_ = BindNode("panel");
    txtTitle_ = Bind<engine::Text>("txt_title");
    txtContains_ = Bind<engine::Text>("txt_contains");
    const UIBinder chest = Bind().Under(rewardPackChest);
    for (size_t i = 0; i < rewardPackChest->childCount(); ++i) {
        engine::Node* slot = rewardPackChest->GetChild(i);
        const UIBinder b = chest.Under(slot);
        // Slots are stored in child order, which is the order PreviewChest fills them in.
        slots_.push_back({slot, b.Get<engine::Image>(""), b.Get<engine::Text>("txt_reward"), b.Node("back")});
    }
}

void PopupConfirmBuy::SetUIEvents() {
    OnClick(bt_buy, [this] { Buy(); });
    OnClick(bt_close, [this] { Close(); });
}

void PopupConfirmBuy::OnShown() { PopupAnimations::PopIn(trPanel_); }

void PopupConfirmBuy::SetUIReward(const DataPackShop& pack, engine::SpriteRef sprite) {
    dataPack = pack;
    spriteReward = std::move(sprite);
    // Uses the member, since the parameter has been moved from.
    imgReward->SetSprite(spriteReward);
    txtTitle_->SetText(dataPack.packName);
    // The two reward areas share the popup, so each case hides the other's area as well as showing
    // its own; the instance may last have shown the other kind.
    switch (dataPack.packType) {
        case PackShopType::PackGold:
            rewardPackGold->SetActive(true);
            rewardPackChest->SetActive(false);
            txtContains_->SetText("You get");
            txt_price->SetText(dataPack.price);
            txt_reward_gold->SetText(std::to_string(dataPack.rewardGold));
            break;
        case PackShopType::PackChest:
            rewardPackChest->SetActive(true);
            rewardPackGold->SetActive(false);
            txtContains_->SetText("Contains at least");
            txt_price->SetText(dataPack.price);
            PreviewChest();
            break;
        default: break;
    }
}

// Fills the slots from the front with the chest's guaranteed rows and hides the rest. Amounts are
// each row's minimum, in keeping with the "Contains at least" heading.
void PopupConfirmBuy::PreviewChest() {
    size_t filled = 0;
    if (const auto rows = ui::Data().GetDataChest(dataPack.rewardCard)) {
        for (const DataReward& row : *rows) {
            // Only what the chest certainly holds, and no more than there are places for.
            if (row.IncludeChance < 1.f) continue;
            if (filled == slots_.size()) break;
            const RewardKey* kind = GameConfig::dictIdRewardType.find(row.ItemList);
            // An item id missing from the table is skipped before a slot is taken, so it leaves no
            // gap in the preview.
            if (!kind) continue;
            RewardSlot& slot = slots_[filled++];
            if (const auto rarity = kind->As<CharacterRarity>()) {
                slot.image->SetSprite(ui::Sprites().GetSprite(*rarity));
                slot.txt_reward->SetText(ShopTexts::Times(row.MinAmount));
                // Slots are reused between chests, so the card back is switched explicitly in both
                // branches.
                slot.back->SetActive(true);
            } else if (const auto currency = kind->As<CurrencyType>()) {
                slot.image->SetSprite(CurrencySprite(*currency));
                slot.txt_reward->SetText(ShopTexts::Plus(row.MinAmount));
                slot.back->SetActive(false);
            }
        }
    }
    // With 2 rows filled, slots 0 and 1 show and the others hide. A chest without a reward list
    // leaves the count at zero and hides them all.
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].node->SetActive(i < filled);
}

void PopupConfirmBuy::Buy() {
    // These are the two pack types SetUIReward fills in; for any other type the button does
    // nothing.
    if (dataPack.packType != PackShopType::PackGold && dataPack.packType != PackShopType::PackChest) return;
    const std::optional<int> price = GemPrice(dataPack.price);
    // A price that cannot be read stops the sale here, before the balance is compared or changed.
    if (!price) {
        engine::LogError("shop: pack " + dataPack.idPack + " has no gem price (\"" + dataPack.price + "\"); not sold");
        return;
    }
    // A balance equal to the price is enough: 80 gems buy an 80 gem pack and leave 0.
    if (PrefsMgr::Gem() < *price) {
        ui::Popups().ShowPopupText(ShopTexts::kNotEnoughGem, CanvasType::CanvasPopupGeneral);
        return;
    }
    // The gems and what they buy change in this one handler, so one commit of the profile holds
    // both; the gems are taken only once the reveal is up to grant the pack.
    auto* claim = ui::Popups().Show<PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
    if (!claim) return;  // logged by the popup manager; nothing was taken
    PrefsMgr::SetGem(PrefsMgr::Gem() - *price);
    claim->SetRewardUI(dataPack, spriteReward);
    Close();
}

}  // namespace Morrowfen
