/*
 * Gives shooters a shared way to spawn and launch projectiles, with specials that replace some
 * attacks. GetObjectComponents caches the speed and the prefab, SpawnShot takes a projectile to
 * the muzzle, and the subclass sends it straight or in an arc through IProjectTile. Attack
 * overrides try the special first and fall back to the base attack.
 */
#include "battle/roster/ShooterControllers.h"

#include <cmath>

#include "battle/BattleAccess.h"
#include "battle/BattleInterfaces.h"
#include "battle/BattleMath.h"
#include "battle/BattleQueries.h"
#include "battle/TornadoController.h"
#include "data/DataRecords.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

bool TrySpecialEveryThird(BaseCharacter& c, SkillType skill) {
    // Fires when cntAttack is 2, 5, 8 and so on. A refusal leaves the count untouched, so the
    // caller can go on with its normal attack.
    if (!c.HasSkill(skill) || !battle::IsMultiple(c.cntAttack + 1, 3)) return false;
    c.cntAttack += 1;
    c.PlayModelState("SpecialAttack");
    return true;
}

void BaseShooter::GetObjectComponents() {
    BaseCharacter::GetObjectComponents();
    speedProjectile = battle::CharacterData(charID).Para1;
    // The virtual ProjectileName lets a subclass choose its projectile without overriding the
    // loading.
    projecTilePrefab = battle::Prefab(ProjectileName());
}

engine::Node* BaseShooter::SpawnShot() {
    // Without a muzzle point the shot starts at the character's own position.
    const glm::vec3 at = pointSpawnProjectile ? pointSpawnProjectile->position() : node()->position();
    return battle::Spawn(projecTilePrefab, at);
}

void BaseShooter::ShootStraight(engine::Node* shot) {
    if (!shot) return;
    if (auto* p = shot->GetComponent<IProjectTile>())
        p->MoveStraight(this, speedProjectile, {FacingSign(), 0.f, 0.f}, isPlayerSide);
}

void Caveman2Controller::SpawnProjectile() {
    if (engine::Node* shot = SpawnShot())
        if (auto* p = shot->GetComponent<IProjectTile>()) p->MoveParabol(this, speedProjectile, trTarget.Get(), isPlayerSide);
}

void HypnosisMushroomController::SpawnProjectile() { ShootStraight(SpawnShot()); }

void HypnosisMushroomController::Dead() {
    BaseCharacter::Dead();
    SpawnBaseEffectOnDead();
    ApplySkillOnDead();
}

void PoisonDragonController::SpawnProjectile() {
    // Looks one unit past the normal range, 4 for a range of 3. When the ray finds nobody, the
    // previous target is kept for the lob.
    if (engine::Node* hit = battle::RayFirst(Position2D(), Facing(), rangeAttack + 1.0f, EnemyMask())) trTarget = hit;
    if (engine::Node* shot = SpawnShot())
        if (auto* p = shot->GetComponent<IProjectTile>()) p->MoveParabol(this, speedProjectile, trTarget.Get(), isPlayerSide);
}

void PixieDragonController::SpawnProjectile() { ShootStraight(SpawnShot()); }

void PixieDragonController::Attack() {
    if (CheckFrequencySkill()) {
        // The skill took the place of this attack, but it still counts towards cntAttack.
        cntAttack += 1;
        return;
    }
    BaseCharacter::Attack();
}

void CaptainOwlController::SpawnProjectile() {
    engine::Node* shot = SpawnShot();
    if (!shot) return;
    glm::vec3 s = shot->localScale();
    // Built from the absolute value because a reused shot may still be mirrored: -2 becomes 2 for
    // the player's side, and 2 becomes -2 for the other.
    s.x = isPlayerSide ? std::abs(s.x) : -std::abs(s.x);
    shot->SetLocalScale(s);
    ShootStraight(shot);
}

void CaptainOwlController::Attack() {
    if (TrySpecialEveryThird(*this, SkillType::TornadoSort)) {
        SpawnTornado();
        return;
    }
    BaseCharacter::Attack();
}

void CaptainOwlController::SpawnTornado() {
    if (engine::Node* t = battle::Spawn(battle::Prefab(PrefabName::TornadoOwl), node()->position()))
        if (auto* tornado = t->GetComponent<TornadoController>()) tornado->StartMove(isPlayerSide, 0.35f);
}

// Goes straight back to the pool, with no death skill or effect triggered here.
void CaptainOwlController::OnEndAnimDead() { battle::Despawn(node()); }

}  // namespace Morrowfen
