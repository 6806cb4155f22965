/*
 * Ties text names to the component classes of the game's screens, so that data can refer to a
 * class by name. Most entries give only the name; a few add a reader that copies values from the
 * component's JSON into its fields. RegisterScreenComponents has to run before anything looks
 * these names up.
 */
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
#include "ui/home/HomeTabMarkers.h"
#include "ui/home/PopupDetailCharacter.h"
#include "ui/home/UIHome.h"
#include "ui/home/UITabArena.h"
#include "ui/home/UITabSetting.h"
#include "ui/home/map/CampainMapController.h"
#include "ui/home/map/MapBob.h"
#include "ui/home/UITabCard.h"
#include "ui/shop/PopupClaimReward.h"
#include "ui/shop/PopupConfirmBuy.h"
#include "ui/shop/PopupPackOffer.h"
#include "ui/shop/UIShop.h"
#include "ui/shop/PopupClaimReward.h"
#include "ui/tutorial/UITutorial.h"

namespace TalvexFramework {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FirstScreen>("FirstScreen");
    // The reader gets the component by reference and writes straight into its fields. The keys are
    // plain strings, so renaming a field in C++ does not rename its key, and existing data keeps
    // working only while the key stays the same.
    ComponentRegistry::Register<LoadingMgr>("LoadingMgr", [](LoadingMgr& m, engine::JsonView& v, engine::PrefabContext&) {
        v.Get("timeFakeLoading", m.timeFakeLoading);
        v.Get("expectedSeconds", m.expectedSeconds);
    });
    ComponentRegistry::Register<HomeMgr>("HomeMgr");
    ComponentRegistry::Register<PopupText>("PopupText");
    // Names are registered without their namespace. Classes with the same short name in
    // TalvexFramework and Morrowfen would therefore claim the same entry.
    ComponentRegistry::Register<Morrowfen::PopupVictory>("PopupVictory");
    ComponentRegistry::Register<Morrowfen::PopupFailed>("PopupFailed");
    ComponentRegistry::Register<Morrowfen::PopupPause>("PopupPause");
    ComponentRegistry::Register<Morrowfen::UIEnterBattle>("UIEnterBattle");
    ComponentRegistry::Register<UIHome>("UIHome");
    ComponentRegistry::Register<UITabSetting>("UITabSetting");
    ComponentRegistry::Register<UITabArena>("UITabArena");
    // UITabMap, UITabShop and PopupRankArena have no include named after them; their declarations
    // arrive through other headers, so an include that seems unused may still be needed.
    ComponentRegistry::Register<UITabMap>("UITabMap");
    ComponentRegistry::Register<UITabShop>("UITabShop");
    ComponentRegistry::Register<PopupRankArena>("PopupRankArena");
    ComponentRegistry::Register<UITabCard>("UITabCard");
    ComponentRegistry::Register<Morrowfen::UIGameplay>("UIGameplay");
    ComponentRegistry::Register<Morrowfen::CardUiEventTrigger>("CardUiEventTrigger");
    ComponentRegistry::Register<Morrowfen::SkillUIEventTrigger>("SkillUIEventTrigger");
    ComponentRegistry::Register<CampainMapController>("CampainMapController", [](CampainMapController& c, engine::JsonView& v, engine::PrefabContext&) {
        v.Get("sizePartMap", c.sizePartMap);
    });
    // Each of the four values has its own key, so instances of this one class can be tuned
    // separately in data.
    ComponentRegistry::Register<MapBob>("MapBob", [](MapBob& b, engine::JsonView& v, engine::PrefabContext&) {
        v.Get("bob", b.bob);
        v.Get("pulse", b.pulse);
        v.Get("period", b.period);
        v.Get("phase", b.phase);
    });
    ComponentRegistry::Register<Morrowfen::PopupDetailCharacter>("PopupDetailCharacter");
    ComponentRegistry::Register<Morrowfen::UIShop>("UIShop");
    ComponentRegistry::Register<Morrowfen::PopupConfirmBuy>("PopupConfirmBuy");
    ComponentRegistry::Register<Morrowfen::PopupPackOffer>("PopupPackOffer");
    // Only these two fields are read from data here; anything else the popup needs has to be set
    // elsewhere.
    ComponentRegistry::Register<Morrowfen::PopupClaimReward>("PopupClaimReward", [](Morrowfen::PopupClaimReward& p, engine::JsonView& v, engine::PrefabContext&) {
        v.Get("cardSize", p.cardSize);
        v.Get("spacing", p.spacing);
    });
    ComponentRegistry::Register<Morrowfen::UITutorial>("UITutorial");
}

}  // namespace TalvexFramework
