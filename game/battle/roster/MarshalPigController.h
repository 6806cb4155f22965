// The marshal pig: with RollingBall it enters rolling along the lane, immortal and immune, until it
// strikes its first enemy (knocked back) and stands up 0.8 s later; every third attack it falls on
// everything in front of it (GiantBodyFall), immortal and immune while it falls.
#pragma once
#include "battle/BaseCharacter.h"

namespace Morrowfen {

class MarshalPigController : public BaseCharacter {
public:
    ENGINE_COMPONENT(MarshalPigController)

    static constexpr float kRollSpeed = 6.f;
    static constexpr float kRollTarget = 100.f;
    static constexpr float kRollProbe = 0.3f;
    static constexpr float kImpactKnockBack = 3.f;
    static constexpr float kStandUpTime = 0.8f;

    engine::Node* particleRolling = nullptr;  // "particleRolling"

    void GetObjectComponents() override;
    void SpawnWithHealth(float _percentHealth, int _level, bool _isPlayerSide) override;
    void Attack() override;
    void FallingAttack();
    bool isRolling() const { return rolling_; }

private:
    void RollUpdate();
    void EndRoll(engine::Node* hit);
    engine::Routine ieStandUp();
    bool rolling_ = false;
};

}  // namespace Morrowfen
