#include "ui/shop/UIShop.h"

#include <stdexcept>

#include "core/EnumTraits.h"
#include "core/TimeMgr.h"
#include "data/GameDataMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsLogMgr.h"
#include "services/IAPMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/shop/PopupClaimReward.h"
#include "ui/shop/PopupConfirmBuy.h"
#include "ui/shop/ShopTexts.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

constexpr PrefKeyDeclare kFreeKeys[] = {PrefKeyDeclare::FreeChestWatchReward, PrefKeyDeclare::FreeGemWatchReward,
                                        PrefKeyDeclare::FreeGoldWatchReward};

// The timers name a free pack by its key's name.
std::string TimerKey(PrefKeyDeclare key) { return std::string(EnumName(key)); }

engine::Text* TextOf(const UIBinder& pack, std::string_view name) { return pack.Get<engine::Text>(name); }

}  // namespace

void UIShop::GetAllComponents() {
    trContainPackSpecial = BindNode("containPackSpecial");
    trContainPackChest = BindNode("containChest");
    trContainPackGold = BindNode("containPackGold");
    trContainPackGem = BindNode("containPackGem");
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
            engine::Text* reward = TextOf(b, "txt_reward");
            engine::Text* price = TextOf(b, "txt_price");
            switch (data.packType) {
                case PackShopType::PackChest: reward->SetText(data.packName); break;
                case PackShopType::PackGold: reward->SetText(ShopTexts::Plus(data.rewardGold)); break;
                case PackShopType::PackGem: reward->SetText(ShopTexts::Plus(data.rewardGem)); break;
                default: break;
            }
            if (i == 0) continue;  // the free pack: its footer says how to get it
            price->SetText(data.packType == PackShopType::PackGem ? ShopTexts::kPriceUnknown : data.price);
        }
    }
    for (engine::Node* pack : {trPackChestFree, trPackGoldFree, trPackGemFree}) {
        const UIBinder footer = Bind().Under(Bind().Under(pack).Node("footer"));
        footer.Get<engine::Text>("txt_countdown");
    }
    for (size_t i = 0; i < trContainPackSpecial->childCount(); ++i) {
        engine::Node* offer = trContainPackSpecial->GetChild(i);
        SetRewardSpecialPack(offer);
        TextOf(Bind().Under(offer), "txt_price")->SetText(ShopTexts::kPriceUnknown);
    }
}

void UIShop::SetRewardSpecialPack(engine::Node* trPack) {
    const DataPackShop data = ui::Data().GetDataPack(trPack->name());
    const UIBinder pack(trPack, "offer " + trPack->name());
    const UIBinder rewards = pack.Under(pack.Node("rewards"));
    TextOf(rewards.Under(rewards.Node("rewardGold")), "txt_reward")->SetText(ShopTexts::Plus(data.rewardGold));
    TextOf(rewards.Under(rewards.Node("rewardGem")), "txt_reward")->SetText(ShopTexts::Plus(data.rewardGem));
    // The card rewards are optional parts of an offer's layout.
    engine::Node* rewardsNode = rewards.Node("");
    if (engine::Node* fixed = rewardsNode->FindTransformRecursive("fixedCardRewardUI"))
        TextOf(rewards.Under(fixed), "txt_reward")->SetText(ShopTexts::Plus(data.para1));
    if (engine::Node* random = rewardsNode->FindTransformRecursive("cardRarityReward"))
        TextOf(rewards.Under(random), "txt_reward")->SetText(ShopTexts::Plus(data.para2));
}

void UIShop::SetUIEvents() {
    for (PrefKeyDeclare key : kFreeKeys)
        OnClick(Bind().Under(FreePack(key)).Get<engine::Button>(""), [this, key] { ClaimFreePack(key); });
    for (engine::Node* section : {trContainPackChest, trContainPackGold})
        for (size_t i = 1; i < section->childCount(); ++i) {
            const std::string id = section->GetChild(i)->name();
            OnClick(Bind().Under(section->GetChild(i)).Get<engine::Button>(""), [this, id] { ShowConfirmBuyPack(id); });
        }
    for (size_t i = 1; i < trContainPackGem->childCount(); ++i) {
        const std::string id = trContainPackGem->GetChild(i)->name();
        OnClick(Bind().Under(trContainPackGem->GetChild(i)).Get<engine::Button>(""), [id] { BuyWithRealMoney(id); });
    }
    for (size_t i = 0; i < trContainPackSpecial->childCount(); ++i) {
        const std::string id = trContainPackSpecial->GetChild(i)->name();
        OnClick(Bind().Under(trContainPackSpecial->GetChild(i)).Get<engine::Button>(""), [id] { BuyWithRealMoney(id); });
    }
}

void UIShop::OnShown() {
    auto localize = [](engine::Node* pack) {
        const DataPackShop data = ui::Data().GetDataPack(pack->name());
        ui::Store().SetLocalizePrice(pack->FindTransformRecursive("txt_price")->GetComponent<engine::Text>(), data.price);
    };
    for (size_t i = 1; i < trContainPackGem->childCount(); ++i) localize(trContainPackGem->GetChild(i));
    for (size_t i = 0; i < trContainPackSpecial->childCount(); ++i) localize(trContainPackSpecial->GetChild(i));
}

void UIShop::OnFirstFrame() {
    for (PrefKeyDeclare key : kFreeKeys) CheckFreeRewardAvailable(key);
}

void UIShop::OnDestroyed() {
    for (auto& [key, countdown] : countdowns_) countdown.Stop();
}

engine::Node* UIShop::FreePack(PrefKeyDeclare prefKey) const {
    switch (prefKey) {
        case PrefKeyDeclare::FreeChestWatchReward: return trPackChestFree;
        case PrefKeyDeclare::FreeGemWatchReward: return trPackGemFree;
        case PrefKeyDeclare::FreeGoldWatchReward: return trPackGoldFree;
        default: throw std::logic_error("shop: no free pack for " + TimerKey(prefKey));
    }
}

void UIShop::ShowFreeLabels(PrefKeyDeclare prefKey, bool available) {
    engine::Node* pack = FreePack(prefKey);
    pack->GetComponent<engine::Button>()->SetInteractable(available);
    engine::Node* footer = pack->FindTransformRecursive("footer");
    for (size_t i = 0; i < footer->childCount(); ++i) {
        engine::Node* label = footer->GetChild(i);
        label->SetActive((label->name() == "txt_countdown") != available);
    }
}

void UIShop::CheckFreeRewardAvailable(PrefKeyDeclare prefKey) {
    countdowns_[prefKey].Stop();
    const std::string key = TimerKey(prefKey);
    if (TimeMgr::IsRewardAvailable(key)) {
        ShowFreeLabels(prefKey, true);
        return;
    }
    ShowFreeLabels(prefKey, false);
    engine::Text* label = FreePack(prefKey)->FindTransformRecursive("txt_countdown")->GetComponent<engine::Text>();
    // The countdown runs on the root, on past a hidden shop; it only ever touches the shop's own
    // labels, and not once the shop is gone.
    engine::Weak<UIShop> self(this);
    countdowns_[prefKey] = TimeMgr::CheckCountDown(
        key, 1.f,
        [self, label](float remaining) {
            if (self) label->SetText(TimeMgr::FormatCountDown(remaining));
        },
        [self, prefKey] {
            if (self) self->ShowFreeLabels(prefKey, true);
        });
}

void UIShop::ClaimFreePack(PrefKeyDeclare prefKey) {
    const std::string id = FreePack(prefKey)->name();
    const DataPackShop data = ui::Data().GetDataPack(id);
    // A chest is revealed as cards; gold and gems show their pack's picture.
    const engine::SpriteRef picture = data.packType == PackShopType::PackChest ? nullptr : dictSpritePack[id];
    // The reward arrives after the video, maybe after the shop was left: it grants what was watched
    // for whatever the shop does meanwhile, and refreshes the shop's pack only while it exists.
    auto refresh = IfAlive([this, prefKey] { CheckFreeRewardAvailable(prefKey); });
    ui::ShowRewardedVideo(
        [data, picture, prefKey, refresh] {
            auto* claim = ui::Popups().Show<PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
            if (!claim) return;  // logged by the popup manager; the pack stays free to claim
            claim->SetRewardUI(data, picture);
            TimeMgr::SaveTimeClaimReward(TimerKey(prefKey));
            refresh();
        },
        ShopTexts::kVideoNotAvailable);
}

void UIShop::ShowConfirmBuyPack(const std::string& idpack) {
    auto* confirm = ui::Popups().Show<PopupConfirmBuy>(UIName::PopupConfirmBuy, CanvasType::CanvasPopupHome);
    if (confirm) confirm->SetUIReward(ui::Data().GetDataPack(idpack), dictSpritePack[idpack]);
}

void UIShop::BuyWithRealMoney(const std::string& idpack) {
    AnalyticsLogMgr::FireBaseLogEvent(AnalyticsLogMgr::BuyPackEvent(idpack));
    ui::Store().BuyProductID(ui::Data().GetDataPack(idpack).price);
}

}  // namespace Morrowfen
