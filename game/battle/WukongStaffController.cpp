/*
 * Topples a staff by rotating its node a quarter turn, then hits all enemies along a ray and
 * clears itself away in timed steps. StartFalling stores what the blow needs from the caster,
 * Impact runs when the rotation completes, and two chained delays swap the model for smoke and
 * despawn the node. StopAll cancels whichever step is pending, both on disable and before a new
 * fall.
 */
#include "battle/WukongStaffController.h"

#include "battle/BaseCharacter.h"
#include "battle/BattleAccess.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace Morrowfen {

namespace {
// Shows an effect element, restarting it (a one-shot effect replays each time it is shown).
void Replay(engine::Node* n) {
    // The elements are looked up by name and may be absent from a template.
    if (!n) return;
    n->SetActive(false);
    n->SetActive(true);
}
}  // namespace

void WukongStaffController::Awake() {
    engine::Node* self = node();
    particleImpact = self->FindTransformRecursive("impactEffect");
    particleSmoke = self->FindTransformRecursive("smoke");
    goModel = self->FindTransformRecursive("model");
    trEndStaff = self->FindTransformRecursive("endStaff");
}

void WukongStaffController::OnDisable() { StopAll(); }

void WukongStaffController::StopAll() {
    motion_.Kill(false);
    motion_ = {};
    tweenDelayDespawn.Kill(false);
    tweenDelayDespawn = {};
}

void WukongStaffController::StartFalling(BaseCharacter* baseCharacter, bool isPlayerSide, float delayFall) {
    StopAll();
    caster_ = baseCharacter;
    // A snapshot for the blow in case the caster is gone by then; without a caster the damage is
    // 0.
    launchDamage_ = baseCharacter ? baseCharacter->currentDamage : 0.f;
    casterId_ = baseCharacter ? baseCharacter->charID : CharacterID::None;
    casterSide_ = baseCharacter && baseCharacter->isApearPlayerSide;
    // The previous use ended with the model hidden and the smoke shown, so the pooled staff is put
    // back to its starting look.
    if (goModel) goModel->SetActive(true);
    if (particleImpact) particleImpact->SetActive(false);
    if (particleSmoke) particleSmoke->SetActive(false);
    // A turn of -90 about z lays an upright staff towards +x, the way the player's side attacks;
    // the other side uses +90.
    motion_ = engine::Tweens::LocalRotate(node(), {0.f, 0.f, isPlayerSide ? -90.f : 90.f}, kFallTime,
                                          engine::RotateMode::FastBeyond360)
                  .SetEase(engine::Ease::InBack)
                  .SetDelay(delayFall)
                  .OnComplete([this, isPlayerSide] { Impact(isPlayerSide); });
}

void WukongStaffController::Impact(bool isPlayerSide) {
    Replay(particleImpact);
    battle::DamageScope scope(casterId_, casterSide_);
    // A living caster's present damage counts, so changes during the fall are included.
    const float damage = caster_ ? caster_->currentDamage : launchDamage_;
    // The ray starts at the staff's own node and follows the side fixed at launch, not the
    // caster's current facing.
    for (engine::Node* hit : battle::RayAll(battle::XY(node()->position()), {isPlayerSide ? 1.f : -1.f, 0.f}, kReach,
                                            battle::EnemyMaskOf(isPlayerSide))) {
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(damage);
        // Anything with IDamage takes the blow, but skill effects go to characters alone and need
        // the caster alive.
        if (battle::Find<ICharacter>(hit))
            if (BaseCharacter* c = caster_.Get()) c->ApplyEffectToTarget(hit);
    }
    // With no fall delay the blow lands at 0.5 s, the smoke follows at 1 s and the despawn at 1.5
    // s.
    tweenDelayDespawn = engine::Tweens::DelayedCall(kSmokeAfter, [this] {
                            if (goModel) goModel->SetActive(false);
                            Replay(particleSmoke);
                            tweenDelayDespawn = engine::Tweens::DelayedCall(kDespawnAfterSmoke, [this] {
                                                    battle::Despawn(node());
                                                }).SetTarget(this);
                        }).SetTarget(this);
}

}  // namespace Morrowfen
