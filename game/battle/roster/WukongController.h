// Wukong: every third attack summons the giant staff, which topples onto the lane in front of him.
#pragma once
#include "battle/BaseCharacter.h"

namespace Morrowfen {

class WukongController : public BaseCharacter {
public:
    ENGINE_COMPONENT(WukongController)

    engine::Node* trPointSummonStaff = nullptr;  // "pointSpawnRealStaff"

    void GetObjectComponents() override;
    void Attack() override;
    void SummonStaff();
};

}  // namespace Morrowfen
