/*
 * Translates named animation events into calls on the character that owns the model. Each relay
 * casts parentControll to its own controller class, compares the event name and calls the matching
 * method. The result tells the caller whether the event was handled: a wrong controller type or an
 * unknown name gives false and has no effect. Names are compared exactly, including case, so they
 * must match those in the animation clips.
 */
#include "battle/roster/CharacterAnimEvents.h"

#include "battle/roster/MarshalPigController.h"
#include "battle/roster/MeleeControllers.h"
#include "battle/roster/ShooterControllers.h"
#include "battle/roster/SunGodRaController.h"
#include "battle/roster/ThunderDragonController.h"
#include "battle/roster/WukongController.h"

namespace Morrowfen {

namespace {
template <class C>
C* As(BaseCharacter* c) {
    // Gives null both for a null parent and for a controller of another class, so callers need one
    // check.
    return dynamic_cast<C*>(c);
}
}  // namespace

bool WildboarAnimEvent::OnCharacterEvent(const std::string& f, const std::string&) {
    auto* c = As<WildboarWarriorController>(parentControll);
    if (!c) return false;
    // The comma runs the void call first and then yields true as the return value.
    if (f == "PetAttack") return c->PetAttack(), true;
    if (f == "MainAttack") return c->MainAttack(), true;
    return false;
}

bool CaptainOwiAnimEvent::OnCharacterEvent(const std::string& f, const std::string&) {
    auto* c = As<CaptainOwlController>(parentControll);
    if (!c || f != "SpawnTornado") return false;
    c->SpawnTornado();
    return true;
}

bool MarshalPigAnimEvent::OnCharacterEvent(const std::string& f, const std::string&) {
    auto* c = As<MarshalPigController>(parentControll);
    // The blow lands on this event, and FallingAttack also lifts the immunity that the pig's
    // Attack switched on.
    if (!c || f != "EndFalling") return false;
    c->FallingAttack();
    return true;
}

bool ThunderDragonAnimEvent::OnCharacterEvent(const std::string& f, const std::string&) {
    auto* c = As<ThunderDragonController>(parentControll);
    if (!c || f != "SummonStorm") return false;
    c->SummonStormThunder();
    return true;
}

bool WukongAnimEvent::OnCharacterEvent(const std::string& f, const std::string&) {
    auto* c = As<WukongController>(parentControll);
    if (!c || f != "SummonBigStaff") return false;
    c->SummonStaff();
    return true;
}

bool SunGodAnimEvent::OnCharacterEvent(const std::string& f, const std::string&) {
    auto* c = As<SunGodRaController>(parentControll);
    if (!c) return false;
    // The event is spelled with a capital B, unlike the method it calls.
    if (f == "SpawnFireBall") return c->SpawnFireball(), true;
    if (f == "SpawnCruseSun") return c->SpawnSunProjectile(), true;
    if (f == "SummonAlly") return c->SummonAlly(), true;
    return false;
}

}  // namespace Morrowfen
