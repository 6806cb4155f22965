// The characters that shoot: each reads its projectile speed from its data's Para1 and fires a
// pooled projectile from "pointSpawnProjectile" on its attack animation's "SpawnProjectile" event.
#pragma once
#include "battle/BaseCharacter.h"

namespace Morrowfen {

class BaseShooter : public BaseCharacter {
public:
    const engine::Node* projecTilePrefab = nullptr;
    float speedProjectile = 0.f;

    void GetObjectComponents() override;

protected:
    virtual PrefabName ProjectileName() const = 0;
    // A projectile of this shooter at the muzzle, without rotation.
    engine::Node* SpawnShot();
    void ShootStraight(engine::Node* shot);
};

// Lobs stones at its target.
class Caveman2Controller : public BaseShooter {
public:
    ENGINE_COMPONENT(Caveman2Controller)
    void SpawnProjectile() override;

protected:
    PrefabName ProjectileName() const override { return PrefabName::ProjectileStone; }
};

// Shoots spores along the lane; its death sets off its death skills.
class HypnosisMushroomController : public BaseShooter {
public:
    ENGINE_COMPONENT(HypnosisMushroomController)
    void SpawnProjectile() override;
    void Dead() override;

protected:
    PrefabName ProjectileName() const override { return PrefabName::ProjectileMushroom; }
};

// Lobs poison at the first enemy just past its reach.
class PoisonDragonController : public BaseShooter {
public:
    ENGINE_COMPONENT(PoisonDragonController)
    void SpawnProjectile() override;

protected:
    PrefabName ProjectileName() const override { return PrefabName::ProjectilePoison; }
};

// Shoots along the lane; some attacks are replaced by a heal.
class PixieDragonController : public BaseShooter {
public:
    ENGINE_COMPONENT(PixieDragonController)
    void SpawnProjectile() override;
    void Attack() override;

protected:
    PrefabName ProjectileName() const override { return PrefabName::ProjectilePixie; }
};

// Throws air slashes; every third attack summons a tornado.
class CaptainOwlController : public BaseShooter {
public:
    ENGINE_COMPONENT(CaptainOwlController)
    void SpawnProjectile() override;
    void Attack() override;
    void SpawnTornado();
    void OnEndAnimDead() override;

protected:
    PrefabName ProjectileName() const override { return PrefabName::ProjectileAirSlash; }
};

// The special every third attack: with `skill` and cntAttack + 1 a multiple of 3, counts the attack
// and restarts "SpecialAttack" without changing the behaviour state.
bool TrySpecialEveryThird(BaseCharacter& c, SkillType skill);

}  // namespace Morrowfen
