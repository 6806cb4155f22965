/*
 * Sends a node up to a fixed height, moves it over a picked enemy, drops it, and on landing
 * damages and burns what a sweep finds there. The flight is two tweens chained by their completion
 * callbacks, and motion_ holds whichever leg is running, so one stop cancels either. The caster is
 * held weakly and may be gone by the landing; the stored id, side and damage then stand in for it.
 */
#include "battle/SunProjectile.h"

#include "battle/BaseCharacter.h"
#include "battle/BattleAccess.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "battle/FlameGroundController.h"
#include "battle/GamePlayMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace Morrowfen {

void SunProjectile::MoveOtherOrbit(BaseCharacter* baseCharacter, float speed, bool isPlayerSide, Trigger) {
    StopMotion();
    RememberCaster(baseCharacter);
    // Taken at launch as the fallback origin for the aim, in case the caster no longer exists when
    // the rise ends.
    const glm::vec3 casterPos = baseCharacter ? baseCharacter->node()->position() : node()->position();
    motion_ = engine::Tweens::MoveY(node(), kRiseHeight, speed)
                  .SetSpeedBased()
                  .SetEase(engine::Ease::Linear)
                  .OnComplete([this, speed, isPlayerSide, casterPos] {
                      const glm::vec3 from = caster_ ? caster_->node()->position() : casterPos;
                      glm::vec3 aim(0.f);
                      // Without a battle manager the aim stays at the origin, so the drop goes to
                      // x = 0, y = 0.
                      if (GamePlayMgr* gm = battle::Gameplay()) aim = gm->GetRandomCharTeam(from, isPlayerSide, true);
                      glm::vec3 p = node()->position();
                      // The sideways jump happens at the top of the rise; y and z are kept, and
                      // the second tween brings y down.
                      p.x = aim.x;
                      node()->SetPosition(p);
                      motion_ = engine::Tweens::MoveY(node(), aim.y, speed)
                                    .SetSpeedBased()
                                    .SetEase(engine::Ease::Linear)
                                    .OnComplete([this, isPlayerSide] { Land(isPlayerSide); });
                  });
}

void SunProjectile::Land(bool isPlayerSide) {
    battle::DamageScope scope(casterId_, casterSide_);
    // The skill table gives Sunshine no radius (para2): the landing then burns within 1.5 units.
    const float r = battle::SkillPara(SkillType::Sunshine, 2, kDefaultLandingRadius);
    // Along the caster's facing as it is now: a caster charmed since the launch faces the other way.
    BaseCharacter* caster = caster_.Get();
    const glm::vec2 dir = caster ? caster->Facing() : glm::vec2{isPlayerSide ? 1.f : -1.f, 0.f};
    // The radius doubles as the sweep distance: with r = 1.5, facing right and landing at x = 4,
    // it covers about x = 2.5 to 7.
    for (engine::Node* hit : battle::SweepAll(battle::XY(node()->position()), r, dir, r, battle::EnemyMaskOf(isPlayerSide))) {
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(CasterDamage());
        // Skill effects need a living caster, while the damage above does not.
        if (caster) caster->ApplyEffectToTarget(hit);
    }
    SpawnHitEffect();
    if (engine::Node* ground = battle::Spawn(battle::Prefab(PrefabName::FlameGround), node()->position()))
        if (auto* burn = ground->GetComponent<FlameGroundController>()) burn->StartBurn(caster_.Get(), isPlayerSide);
    // Comes last because the hit effect and the burning ground are placed from this node first.
    battle::Despawn(node());
}

}  // namespace Morrowfen
