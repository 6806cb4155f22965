/*
 * Moves a shot with a single tween and turns its arrival or contact into damage, the caster's
 * effects, an optional callback, a hit effect and a despawn. Both launch methods first stop the
 * previous tween and store the caster, then hang their hit logic on the new tween. A lob decides
 * once, at the end of its path, while a straight shot probes on each update. The caster may vanish
 * in flight, so its damage, id and side are kept as copies beside the weak reference.
 */
#include "battle/BaseProjectile.h"

#include <algorithm>

#include "battle/BaseCharacter.h"
#include "battle/BattleAccess.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "core/GameEvents.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace Morrowfen {

// The subscription lasts from Awake to OnDestroy, not just while enabled; subscribed_ pairs the
// Add with one Remove and keeps a repeated Awake from adding twice.
void BaseProjectile::Awake() {
    if (auto* ev = battle::Events(); ev && !subscribed_) {
        ev->onExitGameplay.Add(this, &BaseProjectile::OnExitGameplay);
        subscribed_ = true;
    }
}

void BaseProjectile::OnDestroy() {
    if (auto* ev = battle::Events(); ev && subscribed_) ev->onExitGameplay.Remove(this, &BaseProjectile::OnExitGameplay);
    subscribed_ = false;
}

void BaseProjectile::OnDisable() {
    StopMotion();
    cacheHits.clear();
}

void BaseProjectile::OnExitGameplay() { battle::Despawn(node()); }

// Both launch methods call this before starting a tween, so a reused projectile does not keep its
// old flight in motion_.
void BaseProjectile::StopMotion() {
    motion_.Kill(false);
    motion_ = {};
}

void BaseProjectile::SpawnHitEffect() {
    if (hitEffect.empty()) return;
    battle::Spawn(battle::PrefabByPath(hitEffect), node()->position());
}

// Copies what a hit still needs once the caster is gone; a null caster gives 0 damage,
// CharacterID::None and false for the side.
void BaseProjectile::RememberCaster(BaseCharacter* caster) {
    caster_ = caster;
    launchDamage_ = caster ? caster->currentDamage : 0.f;
    casterId_ = caster ? caster->charID : CharacterID::None;
    casterSide_ = caster && caster->isApearPlayerSide;
}

float BaseProjectile::CasterDamage() const { return caster_ ? caster_->currentDamage : launchDamage_; }

std::vector<glm::vec3> BaseProjectile::LobWaypoints(const glm::vec3& a, const glm::vec3& b) {
    // The rise is a quarter of the distance: from (0,0,0) to (8,0,0) the midpoint (4,0,0) is
    // lifted by 2 to (4,2,0).
    const glm::vec3 c = (a + b) * 0.5f + glm::vec3(0.f, 1.f, 0.f) * (0.25f * glm::length(a - b));
    return {c, b};
}

void BaseProjectile::MoveParabol(BaseCharacter* baseCharacter, float speed, engine::Node* trTarget, bool,
                                 Trigger callbackTrigger) {
    StopMotion();
    RememberCaster(baseCharacter);
    const glm::vec3 from = node()->position();
    // The path ends where the target stood at launch and does not follow it; without a target it
    // collapses onto the start.
    const glm::vec3 to = trTarget ? trTarget->position() : from;
    engine::Weak<engine::Node> target(trTarget);
    motion_ = engine::Tweens::Path(node(), LobWaypoints(from, to), speed)
                  .SetSpeedBased()
                  .SetEase(engine::Ease::Linear)
                  .OnComplete([this, target, cb = std::move(callbackTrigger)] {
                      battle::DamageScope scope(casterId_, casterSide_);
                      engine::Node* t = target.Get();
                      // The target must still be near the landing point: if it has moved 2 units
                      // away it is hit, at 3 or more only the effect and the despawn follow.
                      if (t && t->activeInHierarchy() &&
                          glm::length(battle::XY(node()->position()) - battle::XY(t->position())) < 3.f)
                          if (auto* d = battle::Find<IDamage>(t)) {
                              d->TakeDamage(CasterDamage());
                              if (BaseCharacter* c = caster_.Get()) c->ApplyEffectToTarget(t);
                              if (cb) cb(t);
                          }
                      SpawnHitEffect();
                      battle::Despawn(node());
                  });
}

void BaseProjectile::MoveStraight(BaseCharacter* baseCharacter, float speed, glm::vec3 direction, bool isPlayerSide,
                                  Trigger callbackTrigger) {
    cacheHits.clear();
    StopMotion();
    RememberCaster(baseCharacter);
    const uint32_t mask = battle::EnemyMaskOf(isPlayerSide);
    const glm::vec2 dir{direction.x, direction.y};
    // The direction is used as given, so a unit vector flies 30 units and a vector of length 2
    // flies 60.
    motion_ = engine::Tweens::Move(node(), node()->position() + direction * 30.f, speed).SetSpeedBased();
    motion_.OnUpdate([this, mask, dir, cb = std::move(callbackTrigger)] {
        engine::Node* hit = battle::RayFirst(battle::XY(node()->position()), dir, 0.5f, mask);
        if (!hit || std::find(cacheHits.begin(), cacheHits.end(), hit) != cacheHits.end()) return;
        cacheHits.push_back(hit);
        battle::DamageScope scope(casterId_, casterSide_);
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(CasterDamage());
        if (BaseCharacter* c = caster_.Get()) c->ApplyEffectToTarget(hit);
        if (cb) cb(hit);
        SpawnHitEffect();
        battle::Despawn(node());
    });
    // A shot that meets nothing goes back to the pool at the end of its flight instead of waiting
    // there, 30 units away, until the battle is left.
    motion_.OnComplete([this] { battle::Despawn(node()); });
}

}  // namespace Morrowfen
