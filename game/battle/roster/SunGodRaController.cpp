/*
 * Turns the attack count into one of three actions: a sun attack, a summoning attack, or the base
 * attack. Attack only sets the delay and starts a model state; launching projectiles and calling
 * the ally are separate public methods. Both fireball paths, the immediate hit and the flying
 * shot, end in MaybeBurn.
 */
#include "battle/roster/SunGodRaController.h"

#include "battle/BattleAccess.h"
#include "battle/BattleMath.h"
#include "battle/BattleQueries.h"
#include "battle/GamePlayMgr.h"
#include "data/DataRecords.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

void SunGodRaController::GetObjectComponents() {
    BaseCharacter::GetObjectComponents();
    speedProjectile = battle::CharacterData(charID).Para1;
}

void SunGodRaController::Attack() {
    // Sunshine is tested first, so it wins when both skills fall due. With periods 3 and 4, attack
    // 12 is a Sunshine and the revival waits for attack 16. These branches skip the base attack,
    // so they advance cntAttack themselves.
    if (HasSkill(SkillType::Sunshine) &&
        battle::IsMultiple(cntAttack + 1, static_cast<int>(battle::SkillPara(SkillType::Sunshine, 1)))) {
        additionDelayToNextAttack = 1.1f;
        cntAttack += 1;
        PlayModelState("SunShine");
        return;
    }
    if (HasSkill(SkillType::RevivalPower) &&
        battle::IsMultiple(cntAttack + 1, static_cast<int>(battle::SkillPara(SkillType::RevivalPower, 1)))) {
        additionDelayToNextAttack = 1.5f;
        cntAttack += 1;
        PlayModelState("ReviveAlly");
        return;
    }
    BaseCharacter::Attack();
}

void SunGodRaController::MaybeBurn(engine::Node* hit) {
    auto* c = battle::Find<IConditionEffect>(hit);
    // The burn takes currentDamage as it stands at impact, not at launch.
    if (c && battle::Roll(battle::SkillPara(SkillType::FireBall, 1)))
        c->Burn(node(), currentDamage, battle::SkillPara(SkillType::FireBall, 2));
}

void SunGodRaController::SpawnFireball() {
    const glm::vec3 muzzle = pointSpawnProjectile ? pointSpawnProjectile->position() : node()->position();
    // The shot starts at the muzzle and would miss an enemy standing nearer, so a ray covers that
    // gap first. Its length ignores z: an offset of (3, 4) gives 5.
    const float reach = glm::length(battle::XY(muzzle) - Position2D());
    if (engine::Node* hit = battle::RayFirst(Position2D(), Facing(), reach, EnemyMask())) {
        // An enemy closer than the muzzle is struck at once.
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
        MaybeBurn(hit);
        return;
    }
    engine::Node* shot = battle::Spawn(battle::Prefab(PrefabName::FireBall), muzzle);
    if (!shot) return;
    if (auto* p = shot->GetComponent<IProjectTile>()) {
        // The shooter may be gone when the shot lands; the weak reference then yields null and no
        // burn is tried.
        engine::Weak<BaseCharacter> self(this);
        p->MoveStraight(this, speedProjectile, {FacingSign(), 0.f, 0.f}, isPlayerSide, [self](engine::Node* hit) {
            if (auto* s = static_cast<SunGodRaController*>(self.Get())) s->MaybeBurn(hit);
        });
    }
}

void SunGodRaController::SpawnSunProjectile() {
    const glm::vec3 muzzle = pointSpawnProjectile ? pointSpawnProjectile->position() : node()->position();
    if (engine::Node* sun = battle::Spawn(battle::Prefab(PrefabName::CruseSun), muzzle))
        if (auto* p = sun->GetComponent<IProjectTile>()) p->MoveOtherOrbit(this, kSunSpeed, isPlayerSide);
}

void SunGodRaController::SummonAlly() {
    GamePlayMgr* gm = battle::Gameplay();
    if (!gm) return;
    const glm::vec3 a = gm->GetRandomPosSpawn(isPlayerSide);
    const glm::vec3 b = gm->GetRandomPosSpawn(!isPlayerSide);
    // At most 0.5 keeps the ally on its own half: between x = -10 and 10, t = 0.25 gives -5.
    const float t = engine::Random::Default().Range(0.f, 0.5f);
    const glm::vec3 point = a + (b - a) * t;
    battle::Spawn(battle::Prefab(PrefabName::SummonEffect), point);
    if (auto pick = gm->GetRandomCharacter(isPlayerSide, CharacterID::SunGod))
        gm->SpawnCharacter(pick->first, pick->second, isPlayerSide, point, 0.5f, true);
}

}  // namespace Morrowfen
