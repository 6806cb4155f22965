// The sun god's falling sun: rises out of view, drops onto a random enemy ahead of its caster, burns
// everything around the landing point and leaves burning ground there.
#pragma once
#include "battle/BaseProjectile.h"

namespace Morrowfen {

class SunProjectile : public BaseProjectile {
public:
    ENGINE_COMPONENT(SunProjectile)

    static constexpr float kRiseHeight = 20.f;
    static constexpr float kDefaultLandingRadius = 1.5f;

    void MoveOtherOrbit(BaseCharacter* baseCharacter, float speed, bool isPlayerSide, Trigger callbackTrigger = {}) override;

private:
    void Land(bool isPlayerSide);
};

}  // namespace Morrowfen
