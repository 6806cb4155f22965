// The sun god: shoots fireballs that may set their target on fire; every few attacks drops a
// falling sun (Sunshine) or calls an ally from its team at half health (RevivalPower).
#pragma once
#include "battle/BaseCharacter.h"

namespace Morrowfen {

class SunGodRaController : public BaseCharacter {
public:
    ENGINE_COMPONENT(SunGodRaController)

    static constexpr float kSunSpeed = 36.f;

    float speedProjectile = 0.f;

    void GetObjectComponents() override;
    void Attack() override;
    void SpawnFireball();
    void SpawnSunProjectile();
    void SummonAlly();

private:
    void MaybeBurn(engine::Node* hit);
};

}  // namespace Morrowfen
