#include "ui/ScreenComponents.h"

#include "core/FirstScreen.h"
#include "core/HomeMgr.h"
#include "core/LoadingMgr.h"
#include "engine/resources/ComponentRegistry.h"
#include "ui/battle/CardUiEventTrigger.h"
#include "ui/battle/PopupFailed.h"
#include "ui/battle/PopupPause.h"
#include "ui/battle/PopupVictory.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/battle/SkillUIEventTrigger.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupText.h"
#include "ui/home/UIHome.h"
#include "ui/shop/PopupConfirmBuy.h"
#include "ui/shop/PopupPackOffer.h"
#include "ui/shop/UIShop.h"

namespace TalvexFramework {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FirstScreen>("FirstScreen");
    ComponentRegistry::Register<LoadingMgr>("LoadingMgr", [](LoadingMgr& m, engine::JsonView& v, engine::PrefabContext&) {
        v.Get("timeFakeLoading", m.timeFakeLoading);
        v.Get("expectedSeconds", m.expectedSeconds);
    });
    ComponentRegistry::Register<HomeMgr>("HomeMgr");
    ComponentRegistry::Register<PopupText>("PopupText");
    ComponentRegistry::Register<Morrowfen::PopupVictory>("PopupVictory");
    ComponentRegistry::Register<Morrowfen::PopupFailed>("PopupFailed");
    ComponentRegistry::Register<Morrowfen::PopupPause>("PopupPause");
    ComponentRegistry::Register<Morrowfen::UIEnterBattle>("UIEnterBattle");
    ComponentRegistry::Register<UIHome>("UIHome");
    ComponentRegistry::Register<Morrowfen::UIGameplay>("UIGameplay");
    ComponentRegistry::Register<Morrowfen::CardUiEventTrigger>("CardUiEventTrigger");
    ComponentRegistry::Register<Morrowfen::SkillUIEventTrigger>("SkillUIEventTrigger");
    ComponentRegistry::Register<Morrowfen::UIShop>("UIShop");
    ComponentRegistry::Register<Morrowfen::PopupConfirmBuy>("PopupConfirmBuy");
    ComponentRegistry::Register<Morrowfen::PopupPackOffer>("PopupPackOffer");
}

}  // namespace TalvexFramework
