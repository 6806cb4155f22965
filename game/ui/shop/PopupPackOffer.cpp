/*
 * Steps through a row of special offers, showing one child of the container at a time. The
 * children's node names serve as pack ids for the price lookup and for the purchase, so renaming a
 * node changes what it sells. indexPackShow is the offer on screen: OnShown sets it to the first
 * and the close button advances it.
 */
#include "ui/shop/PopupPackOffer.h"

#include "data/GameDataMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/IAPMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/shop/ShopTexts.h"
#include "ui/shop/UIShop.h"

namespace Morrowfen {

using namespace TalvexFramework;

void PopupPackOffer::GetAllComponents() {
    trContainPack = BindNode("containPack");
    trContain = BindNode("contain");
    for (size_t i = 0; i < trContainPack->childCount(); ++i) {
        engine::Node* offer = trContainPack->GetChild(i);
        UIShop::SetRewardSpecialPack(offer);
        engine::Text* price = Bind().Under(offer).Get<engine::Text>("txt_price");
        // The placeholder stands until OnShown asks the store for the localized price.
        price->SetText(ShopTexts::kPriceUnknown);
        storePrices_.emplace_back(price, ui::Data().GetDataPack(offer->name()).price);
    }
}

void PopupPackOffer::SetUIEvents() {
    for (size_t i = 0; i < trContainPack->childCount(); ++i) {
        engine::Node* offer = trContainPack->GetChild(i);
        const std::string id = offer->name();
        // The id is captured by value because the local string is gone by the time of the tap.
        OnClick(Bind().Under(offer).Get<engine::Button>(""), [this, id] { OnClickPack(id); });
    }
    OnClick(Bind<engine::Button>("bt_close"), [this] { ShowNextPack(); });
}

void PopupPackOffer::OnShown() {
    indexPackShow = 0;
    for (size_t i = 0; i < trContainPack->childCount(); ++i) trContainPack->GetChild(i)->SetActive(i == 0);
    PopIn();
    for (const auto& [price, productId] : storePrices_) ui::Store().SetLocalizePrice(price, productId);
}

void PopupPackOffer::OnClickPack(const std::string& packname) { UIShop::BuyWithRealMoney(packname); }

void PopupPackOffer::ShowNextPack() {
    if (engine::Node* current = trContainPack->GetChild(static_cast<size_t>(indexPackShow))) current->SetActive(false);
    ++indexPackShow;
    // With 3 offers the index goes 0, 1, 2, and the third close makes it 3, which closes the
    // popup.
    if (static_cast<size_t>(indexPackShow) >= trContainPack->childCount()) {
        Close();
        return;
    }
    trContainPack->GetChild(static_cast<size_t>(indexPackShow))->SetActive(true);
    PopIn();
}

void PopupPackOffer::PopIn() {
    // Closing offers quickly can start a new pop while the last one runs; stopping the old tween
    // keeps two from driving the same scale.
    engine::Tweens::Kill(trContain);
    trContain->SetLocalScale(glm::vec3(kPopFrom));
    engine::Tweens::Scale(trContain, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack).SetUnscaled();
}

}  // namespace Morrowfen
