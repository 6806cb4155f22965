/*
 * Varies the base character's blows and deaths for close fighters. The extra blows cast a ray
 * slightly longer than rangeAttack and hit the first enemy on it. The death overrides run the base
 * Dead first and then add effects, except for the fire dragon, which acts when its death animation
 * ends.
 */
#include "battle/roster/MeleeControllers.h"

#include <cmath>

#include "battle/BattleAccess.h"
#include "battle/BattleQueries.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

void BoxingChickenController::DirectAttack() {
    BaseCharacter::DirectAttack();
    // With a damage of 40, this second punch takes 20 from the first enemy in reach.
    if (engine::Node* hit = battle::RayFirst(Position2D(), Facing(), rangeAttack + 0.3f, EnemyMask()))
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage * 0.5f);
}

void SugarBeetController::DirectAttack() {
    BaseCharacter::DirectAttack();
    // Unlike the chicken's, this second hit carries full damage.
    if (engine::Node* hit = battle::RayFirst(Position2D(), Facing(), rangeAttack + 0.2f, EnemyMask()))
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
}

void SugarBeetController::Dead() {
    BaseCharacter::Dead();
    SpawnBaseEffectOnDead();
    ApplySkillOnDead();
}

void WildboarWarriorController::Awake() {
    BaseCharacter::Awake();
    if (engine::Node* s = node()->FindTransformRecursive("soundDead")) soundDead = s->GetComponent<engine::AudioSource>();
}

namespace {
// One of two blows: if both land on the same enemy they add up to one full currentDamage, and the
// skill effect is applied with each.
void HalfBlow(BaseCharacter& self, float reach) {
    if (engine::Node* hit = battle::RayFirst(self.Position2D(), self.Facing(), reach, self.EnemyMask())) {
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(self.currentDamage * 0.5f);
        self.ApplyEffectToTarget(hit);
    }
}
}  // namespace

void WildboarWarriorController::PetAttack() { HalfBlow(*this, rangeAttack + 0.3f); }

// Reaches 0.6 further than PetAttack: with a range of 1 the two rays are 1.9 and 1.3 long.
void WildboarWarriorController::MainAttack() { HalfBlow(*this, rangeAttack + 0.9f); }

// The body runs off the field instead of lying down. OnEndAnimDead is empty for this class, so the
// despawn comes from the end of this move.
void WildboarWarriorController::Dead() {
    BaseCharacter::Dead();
    if (soundDead) soundDead->Play();
    SetModelSpeed(1.f);
    engine::Node* self = node();
    glm::vec3 s = self->localScale();
    // Turns the model round through the sign of z, with x giving the size: an x scale of 1.5 gives
    // z = -1.5 on the player's side and 1.5 on the other.
    s.z = isApearPlayerSide ? -std::abs(s.x) : std::abs(s.x);
    self->SetLocalScale(s);
    MoveXLinear(isApearPlayerSide ? -kFleeX : kFleeX, kFleeSpeed, true).OnComplete([self] { battle::Despawn(self); });
}

void FireDragonController::OnEndAnimDead() {
    // The scale may be negative when mirrored, so its absolute value sizes the explosion evenly.
    const float k = std::abs(node()->localScale().x);
    if (engine::Node* e = battle::Spawn(battle::Prefab(PrefabName::EffectExplosionFire), node()->position()))
        e->SetLocalScale({k, k, k});
    ApplySkillOnDead();
    battle::Despawn(node());
}

}  // namespace Morrowfen
