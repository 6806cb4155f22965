/*
 * Adds a rolling entrance and a falling special to the base character. The roll is a position
 * tween whose updates probe for an enemy; a hit or a killed tween leads to EndRoll, and a
 * coroutine then gives control back. Both moves raise isImmortal and isImmuneAllEffect, and each
 * has its own place that clears them: ieStandUp for the roll, FallingAttack for the special.
 */
#include "battle/roster/MarshalPigController.h"

#include "battle/BattleAccess.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "battle/roster/ShooterControllers.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

void MarshalPigController::GetObjectComponents() {
    BaseCharacter::GetObjectComponents();
    particleRolling = node()->FindTransformRecursive("particleRolling");
}

void MarshalPigController::SpawnWithHealth(float _percentHealth, int _level, bool _isPlayerSide) {
    // Cleared before the base spawn, so a roll left over from an earlier life cannot count as
    // running.
    rolling_ = false;
    BaseCharacter::SpawnWithHealth(_percentHealth, _level, _isPlayerSide);
    if (!HasSkill(SkillType::RollingBall) || isDied) {
        if (particleRolling) particleRolling->SetActive(false);
        return;
    }
    if (particleRolling) particleRolling->SetActive(true);
    isImmortal = isImmuneAllEffect = true;
    PlayModelState("RollingBall");
    // Stays set through the roll and the standing up, until ieStandUp releases it.
    isPause = true;
    rolling_ = true;
    // Remembered so that a tween killed after this life has ended does not start a stand-up in the
    // next one.
    const int life = lifeId();
    MoveXLinear(isApearPlayerSide ? kRollTarget : -kRollTarget, kRollSpeed, true)
        .OnUpdate([this] { RollUpdate(); })
        .OnKill([this, life] {
            // A roll cut short by a shove (a tornado's push) still ends: the pig stands up.
            if (rolling_ && lifeId() == life && !isDied && node()->activeInHierarchy()) EndRoll(nullptr);
        });
}

void MarshalPigController::RollUpdate() {
    if (!rolling_) return;
    const glm::vec2 dir{isApearPlayerSide ? 1.f : -1.f, 0.f};
    if (engine::Node* hit = battle::RayFirst(Position2D(), dir, kRollProbe, EnemyMask())) EndRoll(hit);
}

void MarshalPigController::EndRoll(engine::Node* hit) {
    // Must come before StopPositionTween: killing the tween runs its OnKill, which would enter
    // EndRoll again if this were still true.
    rolling_ = false;
    if (particleRolling) particleRolling->SetActive(false);
    SetModelSpeed(1.f);
    PlayModelState("StandUp");
    // Null means the roll was cut short, so nobody is struck and the tween is already ending.
    if (hit) {
        battle::DamageScope scope(this);
        if (auto* c = battle::Find<IConditionEffect>(hit)) c->KnockBack(kImpactKnockBack);
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
        StopPositionTween();
    }
    StartCoroutine(ieStandUp());
}

engine::Routine MarshalPigController::ieStandUp() {
    co_await engine::Seconds(kStandUpTime);
    isImmortal = false;
    isImmuneAllEffect = false;
    isPause = false;
}

void MarshalPigController::Attack() {
    if (TrySpecialEveryThird(*this, SkillType::GiantBodyFall)) {
        // Holds until the "EndFalling" animation event calls FallingAttack.
        isImmortal = isImmuneAllEffect = true;
        return;
    }
    BaseCharacter::Attack();
}

void MarshalPigController::FallingAttack() {
    const float r = battle::SkillPara(SkillType::GiantBodyFall, 1, 1.f);
    // The radius also serves as the distance: with 1 the sweep reaches from 1 unit behind the pig
    // to 2 units in front.
    for (engine::Node* hit : battle::SweepAll(Position2D(), r, Facing(), r, EnemyMask())) {
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
        ApplyEffectToTarget(hit);
    }
    isImmortal = false;
    isImmuneAllEffect = false;
}

}  // namespace Morrowfen
