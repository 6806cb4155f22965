/*
 * Fills the shop from the pack table, wires its buttons and runs the cool-downs of the three free
 * packs. GetAllComponents has to run before the other hooks: it fills freePacks_, dictSpritePack
 * and storePrices_, which they read. A node's name is its pack id, so the name leads from an
 * element to its table row and picture. A tap takes one of three paths: a rewarded video and then
 * the claim popup, the confirmation popup, or the store.
 */
#include "ui/shop/UIShop.h"

#include "core/EnumTraits.h"
#include "core/TimeMgr.h"
#include "data/GameDataMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsLogMgr.h"
#include "services/IAPMgr.h"
#include "ui/battle/PopupAnimations.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/shop/PopupClaimReward.h"
#include "ui/shop/PopupConfirmBuy.h"
#include "ui/shop/ShopTexts.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

// In the order the shop checks them when it first shows.
constexpr PrefKeyDeclare kFreeKeys[] = {PrefKeyDeclare::FreeChestWatchReward, PrefKeyDeclare::FreeGemWatchReward,
                                        PrefKeyDeclare::FreeGoldWatchReward};

// The timers name a free pack by its key's name.
std::string TimerKey(PrefKeyDeclare key) { return std::string(EnumName(key)); }

}  // namespace

void UIShop::GetAllComponents() {
    trContainPackSpecial = BindNode("containPackSpecial");
    trContainPackChest = BindNode("containChest");
    trContainPackGold = BindNode("containPackGold");
    trContainPackGem = BindNode("containPackGem");
    // The first child of each of these sections is taken as its free pack below, so an empty
    // section is refused before GetChild(0). The special offers have no free pack and may be
    // empty.
    for (engine::Node* section : {trContainPackChest, trContainPackGold, trContainPackGem})
        if (section->childCount() == 0) throw UIBindError(templatePath(), section->name(), "a free pack", "has no packs");
    trPackChestFree = trContainPackChest->GetChild(0);
    trPackGoldFree = trContainPackGold->GetChild(0);
    trPackGemFree = trContainPackGem->GetChild(0);

    // Every pack's picture, its name or amount, and (after the free one) its price.
    for (engine::Node* section : {trContainPackChest, trContainPackGold, trContainPackGem}) {
        for (size_t i = 0; i < section->childCount(); ++i) {
            engine::Node* pack = section->GetChild(i);
            const UIBinder b = Bind().Under(pack);
            const DataPackShop data = ui::Data().GetDataPack(pack->name());
            dictSpritePack[pack->name()] = b.Get<engine::Image>("imgReward")->sprite();
            engine::Text* reward = b.Get<engine::Text>("txt_reward");
            engine::Text* price = b.Get<engine::Text>("txt_price");
            switch (data.packType) {
                case PackShopType::PackChest: reward->SetText(data.packName); break;
                case PackShopType::PackGold: reward->SetText(ShopTexts::Plus(data.rewardGold)); break;
                case PackShopType::PackGem: reward->SetText(ShopTexts::Plus(data.rewardGem)); break;
                default: break;
            }
            if (i == 0) continue;  // the free pack: its footer says how to get it
            // For a gem pack data.price is a store product id, not text to show, so a placeholder
            // stands in until OnShown asks the store for the price. Chest and gold prices are
            // written straight from the table.
            if (data.packType == PackShopType::PackGem) {
                price->SetText(ShopTexts::kPriceUnknown);
                storePrices_.emplace_back(price, data.price);
            } else {
                price->SetText(data.price);
            }
        }
    }
    for (size_t i = 0; i < trContainPackSpecial->childCount(); ++i) {
        engine::Node* offer = trContainPackSpecial->GetChild(i);
        SetRewardSpecialPack(offer);
        engine::Text* price = Bind().Under(offer).Get<engine::Text>("txt_price");
        price->SetText(ShopTexts::kPriceUnknown);
        storePrices_.emplace_back(price, ui::Data().GetDataPack(offer->name()).price);
    }

    const std::pair<PrefKeyDeclare, engine::Node*> free[] = {{PrefKeyDeclare::FreeChestWatchReward, trPackChestFree},
                                                             {PrefKeyDeclare::FreeGemWatchReward, trPackGemFree},
                                                             {PrefKeyDeclare::FreeGoldWatchReward, trPackGoldFree}};
    for (const auto& [key, pack] : free) {
        const UIBinder b = Bind().Under(pack);
        engine::Node* footer = b.Node("footer");
        freePacks_[key] = FreePack{pack, b.Get<engine::Button>(""), footer, Bind().Under(footer).Get<engine::Text>("txt_countdown"), {}};
    }
}

// Static, so it also works on an offer outside the shop: it builds its own binder from the given
// node instead of using a shop's Bind(). The node's name must be the offer's pack id, because the
// amounts are looked up by it.
void UIShop::SetRewardSpecialPack(engine::Node* trPack) {
    const DataPackShop data = ui::Data().GetDataPack(trPack->name());
    const UIBinder pack(trPack, "offer " + trPack->name());
    const UIBinder rewards = pack.Under(pack.Node("rewards"));
    auto write = [&rewards](engine::Node* reward, int amount) {
        rewards.Under(reward).Get<engine::Text>("txt_reward")->SetText(ShopTexts::Plus(amount));
    };
    write(rewards.Node("rewardGold"), data.rewardGold);
    write(rewards.Node("rewardGem"), data.rewardGem);
    // The card rewards are parts of an offer's layout only when the offer holds such cards.
    engine::Node* rewardsNode = rewards.Node("");
    // A part the layout lacks comes back as null and its amount is left unwritten; para1 goes to
    // fixedCardRewardUI, para2 to cardRarityReward.
    if (engine::Node* fixed = rewardsNode->FindTransformRecursive("fixedCardRewardUI")) write(fixed, data.para1);
    if (engine::Node* random = rewardsNode->FindTransformRecursive("cardRarityReward")) write(random, data.para2);
}

void UIShop::SetUIEvents() {
    for (auto& [key, free] : freePacks_) OnClick(free.button, [this, key = key] { ClaimFreePack(key); });
    for (engine::Node* section : {trContainPackChest, trContainPackGold})
        for (size_t i = 1; i < section->childCount(); ++i) {
            const std::string id = section->GetChild(i)->name();
            OnClick(Bind().Under(section->GetChild(i)).Get<engine::Button>(""), [this, id] { ShowConfirmBuyPack(id); });
        }
    auto realMoney = [this](engine::Node* pack) {
        const std::string id = pack->name();
        OnClick(Bind().Under(pack).Get<engine::Button>(""), [id] { BuyWithRealMoney(id); });
    };
    for (size_t i = 1; i < trContainPackGem->childCount(); ++i) realMoney(trContainPackGem->GetChild(i));
    for (size_t i = 0; i < trContainPackSpecial->childCount(); ++i) realMoney(trContainPackSpecial->GetChild(i));
}

void UIShop::OnShown() {
    for (const auto& [price, productId] : storePrices_) ui::Store().SetLocalizePrice(price, productId);
}

void UIShop::OnFirstFrame() {
    for (PrefKeyDeclare key : kFreeKeys) CheckFreeRewardAvailable(key);
}

void UIShop::OnDestroyed() {
    for (auto& [key, free] : freePacks_) free.countdown.Stop();
}

// Throws std::out_of_range for a key GetAllComponents did not register, where operator[] would add
// an entry full of null pointers.
UIShop::FreePack& UIShop::Free(PrefKeyDeclare prefKey) { return freePacks_.at(prefKey); }

void UIShop::ShowFreeLabels(PrefKeyDeclare prefKey, bool available) {
    FreePack& free = Free(prefKey);
    free.button->SetInteractable(available);
    for (size_t i = 0; i < free.footer->childCount(); ++i) {
        engine::Node* label = free.footer->GetChild(i);
        // The comparison sets the countdown against all the other labels. With available true the
        // countdown gets true != true and hides, while the others get false != true and show; with
        // available false it is the other way round.
        label->SetActive((label == free.txtCountdown->node()) != available);
    }
}

void UIShop::CheckFreeRewardAvailable(PrefKeyDeclare prefKey) {
    FreePack& free = Free(prefKey);
    // Stopped before anything else: a new check may find the old countdown still running, and two
    // would write to the same label.
    free.countdown.Stop();
    const std::string key = TimerKey(prefKey);
    if (TimeMgr::IsRewardAvailable(key)) {
        ShowFreeLabels(prefKey, true);
        return;
    }
    ShowFreeLabels(prefKey, false);
    // The countdown runs on the root, on past a hidden shop; it only ever touches the shop's own
    // labels, and not once the shop is gone.
    engine::Weak<UIShop> self(this);
    engine::Text* label = free.txtCountdown;
    free.countdown = TimeMgr::CheckCountDown(
        key, 1.f,
        [self, label](float remaining) {
            if (self) label->SetText(TimeMgr::FormatCountDown(remaining));
        },
        [self, prefKey] {
            if (!self) return;
            // The end of the countdown is enough to show the pack as free; IsRewardAvailable is
            // not asked again.
            self->ShowFreeLabels(prefKey, true);
            PopupAnimations::PopIn(self->Free(prefKey).footer);  // free again: the label pops back
        });
}

void UIShop::ClaimFreePack(PrefKeyDeclare prefKey) {
    const std::string id = Free(prefKey).pack->name();
    const DataPackShop data = ui::Data().GetDataPack(id);
    // A chest is revealed as cards; gold and gems show their pack's picture.
    const engine::SpriteRef picture = data.packType == PackShopType::PackChest ? nullptr : dictSpritePack[id];
    // The reward arrives after the video, maybe after the shop was left: it grants what was watched
    // whatever the shop does meanwhile, and refreshes the shop's pack only while the shop exists.
    auto refresh = IfAlive([this, prefKey] { CheckFreeRewardAvailable(prefKey); });
    ui::ShowRewardedVideo(
        [data, picture, prefKey, refresh] {
            auto* claim = ui::Popups().Show<PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
            if (!claim) return;  // logged by the popup manager; the pack stays free to claim
            claim->SetRewardUI(data, picture);
            // Saved before refresh, which reads this time: the other way round the pack would
            // still count as free. It also comes after the null check, so a popup that fails to
            // open starts no cool-down.
            TimeMgr::SaveTimeClaimReward(TimerKey(prefKey));
            refresh();
        },
        ShopTexts::kVideoNotAvailable);
}

void UIShop::ShowConfirmBuyPack(const std::string& idpack) {
    auto* confirm = ui::Popups().Show<PopupConfirmBuy>(UIName::PopupConfirmBuy, CanvasType::CanvasPopupHome);
    // The ids wired in SetUIEvents come from sections whose pictures were stored at binding; for
    // another id operator[] would add an empty picture to the map.
    if (confirm) confirm->SetUIReward(ui::Data().GetDataPack(idpack), dictSpritePack[idpack]);
}

void UIShop::BuyWithRealMoney(const std::string& idpack) {
    // Logged before the store is called, so the event counts attempts to buy, not completed
    // purchases. The table's price field is passed on as the product id.
    AnalyticsLogMgr::FireBaseLogEvent(AnalyticsLogMgr::BuyPackEvent(idpack));
    ui::Store().BuyProductID(ui::Data().GetDataPack(idpack).price);
}

}  // namespace Morrowfen
