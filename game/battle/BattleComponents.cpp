/*
 * Ties the component names used in templates to C++ types and to the readers that fill their
 * fields. RegisterBattleComponents is the entry point: it registers the UI components first, then
 * characters, animation event receivers, the tower, the gameplay manager, projectiles and the
 * remaining controllers. Characters share one reader, and so do the two projectile types, so a
 * field added there reaches each type registered with it. Types registered without a reader take
 * no values from the template here.
 */
#include "battle/BattleComponents.h"

#include <string>
#include <vector>

#include "battle/BaseAnimCharEvent.h"
#include "battle/BaseProjectile.h"
#include "battle/BaseTower.h"
#include "battle/FlameGroundController.h"
#include "battle/GamePlayMgr.h"
#include "battle/HeadlessPlayerDriver.h"
#include "battle/SunProjectile.h"
#include "battle/TornadoController.h"
#include "battle/WukongStaffController.h"
#include "battle/roster/CharacterAnimEvents.h"
#include "battle/roster/MarshalPigController.h"
#include "battle/roster/MeleeControllers.h"
#include "battle/roster/ShooterControllers.h"
#include "battle/roster/SunGodRaController.h"
#include "battle/roster/ThunderDragonController.h"
#include "battle/roster/WukongController.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace Morrowfen::battle {

namespace {

using engine::ComponentRegistry;
using engine::JsonView;
using engine::PrefabContext;

// Reads an enum by its name. When the key yields no string, out keeps the default the component
// was built with; an unknown name is reported through Fail and also leaves out unchanged.
template <class E>
void ReadEnum(JsonView& v, std::string_view key, E& out) {
    std::string name;
    if (!v.Get(key, name)) return;
    if (auto e = TryParseEnum<E>(name)) {
        out = *e;
        return;
    }
    std::string known;
    // The separator goes in front of each name but the first, so entries A, B and C become "A, B,
    // C" in the message.
    for (const auto& entry : EnumEntries<E>()) known += (known.empty() ? "" : ", ") + std::string(entry.name);
    v.Fail(key, "unknown " + std::string(EnumTypeName<E>()) + " \"" + name + "\" (one of " + known + ")");
}

// The template values of every character.
void ReadCharacter(BaseCharacter& c, JsonView& v, PrefabContext& ctx) {
    ReadEnum(v, "charID", c.charID);
    ReadEnum(v, "fraction", c.fraction);
    v.Get("isImmortal", c.isImmortal);
    v.Get("isImmuneAllEffect", c.isImmuneAllEffect);
    // This field points to another node of the template rather than holding a plain value, so it
    // goes through the context instead of v.Get.
    ctx.NodeRef(v, "pointSpawnProjectile", c.pointSpawnProjectile);
}

// T must derive from BaseCharacter, since the lambda hands it to ReadCharacter as a base
// reference. Fields that only T declares are not read; a character that needs some must be
// registered with a reader of its own.
template <class T>
void Character(const char* name) {
    ComponentRegistry::Register<T>(name, [](T& c, JsonView& v, PrefabContext& ctx) { ReadCharacter(c, v, ctx); });
}

// The context is not needed for a plain string, but the parameter keeps the signature in line with
// the other readers.
void ReadProjectile(BaseProjectile& p, JsonView& v, PrefabContext&) { v.Get("hitEffect", p.hitEffect); }

}  // namespace

void RegisterBattleComponents() {
    // The templates carry their look (sprites, world text) next to the rules; registering again only
    // replaces each entry with the same reader, so the game root's earlier registration is kept.
    engine::RegisterUiComponents();
    // The string is the key a template must use, so renaming a class must leave it alone unless
    // the templates change too.
    Character<BaseCharacter>("BaseCharacter");
    Character<Caveman1Controller>("Caveman1Controller");
    Character<Caveman2Controller>("Caveman2Controller");
    Character<HypnosisMushroomController>("HypnosisMushroomController");
    Character<ChomperController>("ChomperController");
    Character<WildboarWarriorController>("WildboarWarriorController");
    Character<CaptainOwlController>("CaptainOwlController");
    Character<SugarBeetController>("SugarBeetController");
    Character<FireDragonController>("FireDragonController");
    Character<PoisonDragonController>("PoisonDragonController");
    Character<PixieDragonController>("PixieDragonController");
    Character<ThunderDragonController>("ThunderDragonController");
    Character<BigFootController>("BigFootController");
    Character<BoxingChickenController>("BoxingChickenController");
    Character<MarshalPigController>("MarshalPigController");
    Character<WukongController>("WukongController");
    Character<SunGodRaController>("SunGodRaController");

    // These are registered by name alone, with no reader, so their fields keep the values from the
    // class.
    ComponentRegistry::Register<BaseAnimCharEvent>("BaseAnimCharEvent");
    ComponentRegistry::Register<WildboarAnimEvent>("WildboarAnimEvent");
    ComponentRegistry::Register<CaptainOwiAnimEvent>("CaptainOwiAnimEvent");
    ComponentRegistry::Register<MarshalPigAnimEvent>("MarshalPigAnimEvent");
    ComponentRegistry::Register<ThunderDragonAnimEvent>("ThunderDragonAnimEvent");
    ComponentRegistry::Register<WukongAnimEvent>("WukongAnimEvent");
    ComponentRegistry::Register<SunGodAnimEvent>("SunGodAnimEvent");

    // The side read here holds until BaseTower::StartBattle overwrites it with its own argument.
    // Health is not a template value; it arrives through the same call.
    ComponentRegistry::Register<BaseTower>("BaseTower", [](BaseTower& t, JsonView& v, PrefabContext&) {
        v.Get("isPlayerSide", t.isPlayerSide);
    });
    // The fill speed is a plain number, while the map container and the two towers are nodes and
    // are therefore resolved through the context.
    ComponentRegistry::Register<GamePlayMgr>("GamePlayMgr", [](GamePlayMgr& m, JsonView& v, PrefabContext& ctx) {
        v.Get("fillEnergySpeed", m.fillEnergySpeed);
        ctx.NodeRef(v, "trContainBgMap", m.trContainBgMap);
        ctx.NodeRef(v, "trTowerPlayer", m.trTowerPlayer);
        ctx.NodeRef(v, "trTowerEnemy", m.trTowerEnemy);
    });
    ComponentRegistry::Register<BaseProjectile>("BaseProjectile", ReadProjectile);
    // The lambda passes the SunProjectile on as its base class, so hitEffect is read exactly as
    // for BaseProjectile.
    ComponentRegistry::Register<SunProjectile>("SunProjectile",
                                               [](SunProjectile& p, JsonView& v, PrefabContext& ctx) { ReadProjectile(p, v, ctx); });
    // TornadoController gets its own reader because it takes three tuning values and no hitEffect.
    ComponentRegistry::Register<TornadoController>("TornadoController", [](TornadoController& t, JsonView& v, PrefabContext&) {
        v.Get("distanceRaycast", t.distanceRaycast);
        v.Get("timeActive", t.timeActive);
        v.Get("speed", t.speed);
    });
    ComponentRegistry::Register<WukongStaffController>("WukongStaffController");
    ComponentRegistry::Register<FlameGroundController>("FlameGroundController");
    // The two reaction bounds are read independently, and nothing here checks that reactionMin is
    // not above reactionMax, so the template has to keep them in order.
    ComponentRegistry::Register<HeadlessPlayerDriver>(
        "HeadlessPlayerDriver", [](HeadlessPlayerDriver& d, JsonView& v, PrefabContext&) {
            v.Get("reactionMin", d.reactionMin);
            v.Get("reactionMax", d.reactionMax);
        });
}

}  // namespace Morrowfen::battle
