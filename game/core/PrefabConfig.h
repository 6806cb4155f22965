// Resource path of each pooled battle object's template, relative to the resource root.
#pragma once
#include <string_view>

#include "core/ConfigTypes.h"
#include "core/Enums.h"

namespace TalvexFramework {

// Maps each listed PrefabName to its template path in a table built at compile time, so it is
// ready before any start-up code runs.
struct PrefabConfig {
    // A path can't be worked out from the enumerator: EffectExplosionPoison is
    // "Effects/BigPoisonSplash", TornadoOwl sits under "Projectile/" and FlameGround under
    // "Other/". Moving or renaming a template therefore means changing its entry here. The views
    // point at string literals, which last for the whole program.
    static constexpr EnumArray<PrefabName, std::string_view> PrefabPath = MakeEnumArray<PrefabName, std::string_view>({
        {PrefabName::EffectFreeze, "Effects/EffectFreeze"},
        {PrefabName::EffectHealing, "Effects/healingEffect"},
        {PrefabName::ProjectileAirSlash, "Projectile/airSlash"},
        {PrefabName::ProjectileMushroom, "Projectile/bulletMushroom"},
        {PrefabName::ProjectilePixie, "Projectile/bulletPixie"},
        {PrefabName::ProjectilePoison, "Projectile/poisonBullet"},
        {PrefabName::ProjectileStone, "Projectile/projectileStone"},
        {PrefabName::LightningBolt, "Projectile/LightningBoltPrefab"},
        {PrefabName::EffectExplosionFire, "Effects/FireExplosion"},
        {PrefabName::EffectExplosionPoison, "Effects/BigPoisonSplash"},
        {PrefabName::TornadoOwl, "Projectile/TornadoOwl"},
        {PrefabName::WukongStaff, "Projectile/wukongStaff"},
        {PrefabName::FireBall, "Projectile/FireBall"},
        {PrefabName::CruseSun, "Projectile/CruseSun"},
        {PrefabName::FlameGround, "Other/flameGround"},
        {PrefabName::SummonEffect, "Effects/SummonEffect"},
    });
};

}  // namespace TalvexFramework
