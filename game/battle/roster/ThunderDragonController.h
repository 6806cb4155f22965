// The thunder dragon: its hits chain along the lane (ThunderLink); every third attack calls a storm
// of lightning strikes between itself and the enemy tower.
#pragma once
#include <vector>

#include "battle/BaseCharacter.h"

namespace Morrowfen {

class ThunderDragonController : public BaseCharacter {
public:
    ENGINE_COMPONENT(ThunderDragonController)

    void Attack() override;
    void Dead() override;
    void OnDisable() override;
    void SummonStormThunder();
    engine::Routine ieThunderStorm();

private:
    void StopStorms();
    std::vector<engine::RoutineHandle> storms_;
};

}  // namespace Morrowfen
