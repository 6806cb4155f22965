// Event relays of the characters whose models carry extra animation events.
#pragma once
#include "battle/BaseAnimCharEvent.h"

namespace Morrowfen {

// "PetAttack", "MainAttack".
class WildboarAnimEvent : public BaseAnimCharEvent {
public:
    ENGINE_COMPONENT(WildboarAnimEvent)

protected:
    // Returns false when the parent is not a WildboarWarriorController or the name is neither of
    // the two; the argument string is ignored.
    bool OnCharacterEvent(const std::string& function, const std::string& arg) override;
};

// "SpawnTornado".
class CaptainOwiAnimEvent : public BaseAnimCharEvent {
public:
    ENGINE_COMPONENT(CaptainOwiAnimEvent)

protected:
    // Leads to CaptainOwlController::SpawnTornado, which places the tornado at the owl's own
    // position.
    bool OnCharacterEvent(const std::string& function, const std::string& arg) override;
};

// "EndFalling".
class MarshalPigAnimEvent : public BaseAnimCharEvent {
public:
    ENGINE_COMPONENT(MarshalPigAnimEvent)

protected:
    // Marks the moment the falling pig hits the ground: damage is dealt and its immunity ends
    // here.
    bool OnCharacterEvent(const std::string& function, const std::string& arg) override;
};

// "SummonStorm".
class ThunderDragonAnimEvent : public BaseAnimCharEvent {
public:
    ENGINE_COMPONENT(ThunderDragonAnimEvent)

protected:
    // Handled by ThunderDragonController::SummonStormThunder.
    bool OnCharacterEvent(const std::string& function, const std::string& arg) override;
};

// "SummonBigStaff".
class WukongAnimEvent : public BaseAnimCharEvent {
public:
    ENGINE_COMPONENT(WukongAnimEvent)

protected:
    // Handled by WukongController::SummonStaff.
    bool OnCharacterEvent(const std::string& function, const std::string& arg) override;
};

// "SpawnFireBall", "SpawnCruseSun", "SummonAlly".
class SunGodAnimEvent : public BaseAnimCharEvent {
public:
    ENGINE_COMPONENT(SunGodAnimEvent)

protected:
    // Three names lead to three separate methods of SunGodRaController; any other name is left
    // unhandled and returns false.
    bool OnCharacterEvent(const std::string& function, const std::string& arg) override;
};

}  // namespace Morrowfen
