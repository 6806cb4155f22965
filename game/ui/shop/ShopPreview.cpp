#include "ui/shop/ShopPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/EnumTraits.h"
#include "core/SceneMgr.h"
#include "core/TimeMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/UIHome.h"
#include "ui/shop/PopupConfirmBuy.h"
#include "ui/shop/UIShop.h"

namespace Morrowfen {

using namespace TalvexFramework;

namespace {

std::string Setting(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The shop inside the home screen, selected by its tab as a player's tap would; on its own when
// there is no home screen up.
UIShop* ShowShop() {
    UIHome* home = ui::Registry().uiHome;
    if (!home || !home->isShown()) return ui::Popups().Show<UIShop>(UIName::UIShop, CanvasType::CanvasMainHome);
    for (int tab = 0; tab < UIHome::kTabCount; ++tab)
        if (UIHome::kTabScreens[tab] == UIName::UIShop) home->OnClickTab(tab, false);
    engine::Node* shop = ui::Popups().ShownInstance(UIName::UIShop);
    return shop ? shop->GetComponent<UIShop>() : nullptr;
}

void ScrollShop(UIShop* shop) {
    const std::string setting = Setting("MORROWFEN_PREVIEW_SCROLL");
    if (setting.empty()) return;
    try {
        auto* scroll = shop->node()->GetComponentInChildren<engine::ScrollRect>();
        scroll->StopMovement();
        scroll->content->SetAnchoredPosition({0.f, std::max(0.f, std::stof(setting))});
    } catch (const std::exception&) {
        engine::LogWarning("MORROWFEN_PREVIEW_SCROLL=" + setting + " is not a number; the shop stays at the top");
    }
}

}  // namespace

bool IsShopPreview(UIName name) {
    return name == UIName::UIShop || name == UIName::PopupConfirmBuy || name == UIName::PopupPackOffer;
}

bool PreviewShopScreen(UIName name) {
    if (const std::string gems = Setting("MORROWFEN_PREVIEW_GEMS"); !gems.empty()) {
        try {
            PrefsMgr::SetGem(std::stoi(gems));
        } catch (const std::exception&) {
            engine::LogWarning("MORROWFEN_PREVIEW_GEMS=" + gems + " is not a number; the sample gems stay");
        }
    }
    if (Setting("MORROWFEN_PREVIEW_CLAIMED") == "1") {
        // The date clock follows the run's own clock (a headless run's frames outpace the wall
        // clock), from the whole second of the claim, held there until the shop has checked its
        // packs a frame later: the countdown then reads 04:59 a second on, as right after a claim.
        const double start = std::floor(TimeMgr::LocalNowSeconds());
        const double from = engine::Time::unscaledTimeAsDouble() + 0.1;
        TimeMgr::SetLocalClock([start, from] { return start + std::max(0.0, engine::Time::unscaledTimeAsDouble() - from); });
        for (PrefKeyDeclare key : {PrefKeyDeclare::FreeChestWatchReward, PrefKeyDeclare::FreeGemWatchReward,
                                   PrefKeyDeclare::FreeGoldWatchReward})
            TimeMgr::SaveTimeClaimReward(std::string(EnumName(key)));
    }
    switch (name) {
        case UIName::UIShop: {
            UIShop* shop = ShowShop();
            if (shop) ScrollShop(shop);
            return shop != nullptr;
        }
        case UIName::PopupConfirmBuy: {
            UIShop* shop = ShowShop();
            if (!shop) return false;
            std::string pack = Setting("MORROWFEN_PREVIEW_PACK");
            if (pack.empty()) pack = "packChest2";
            if (!shop->dictSpritePack.contains(pack)) {
                engine::LogError("MORROWFEN_PREVIEW_PACK=" + pack + " is no chest or gold pack of the shop");
                return false;
            }
            shop->ShowConfirmBuyPack(pack);
            auto* confirm = ui::Registry().popupConfirmBuy;
            if (confirm && Setting("MORROWFEN_PREVIEW_BUY") == "1") confirm->Buy();
            return ui::Popups().lastError().empty();
        }
        case UIName::PopupPackOffer:
            // The start-up's offer, over the home screen as a returning player sees it.
            ui::Scenes().LoadSceneHome();
            return ui::Popups().ShowPopup(name, CanvasType::CanvasPopupHome) != nullptr;
        default: return false;
    }
}

}  // namespace Morrowfen
