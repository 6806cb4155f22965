// The characters that fight up close: three that differ only in data and template, two with a
// second blow, the wild boar warrior whose rider and mount strike apart and who flees when it dies,
// and the fire dragon that explodes at the end of its death.
#pragma once
#include "battle/BaseCharacter.h"

namespace engine {
class AudioSource;
}

namespace Morrowfen {

class Caveman1Controller : public BaseCharacter {
public:
    ENGINE_COMPONENT(Caveman1Controller)
};

class ChomperController : public BaseCharacter {
public:
    ENGINE_COMPONENT(ChomperController)
};

class BigFootController : public BaseCharacter {
public:
    ENGINE_COMPONENT(BigFootController)
};

// A second, half-strength punch just past its reach.
class BoxingChickenController : public BaseCharacter {
public:
    ENGINE_COMPONENT(BoxingChickenController)
    void DirectAttack() override;
};

// Hits twice; its death sets off its death skills.
class SugarBeetController : public BaseCharacter {
public:
    ENGINE_COMPONENT(SugarBeetController)
    void DirectAttack() override;
    void Dead() override;
};

class WildboarWarriorController : public BaseCharacter {
public:
    ENGINE_COMPONENT(WildboarWarriorController)

    static constexpr float kFleeX = 30.f;
    static constexpr float kFleeSpeed = 12.f;

    engine::AudioSource* soundDead = nullptr;  // "soundDead" under the character, when present

    void Awake() override;
    void PetAttack();
    void MainAttack();
    void Dead() override;
    void OnEndAnimDead() override {}
};

class FireDragonController : public BaseCharacter {
public:
    ENGINE_COMPONENT(FireDragonController)
    void OnEndAnimDead() override;
};

}  // namespace Morrowfen
