#include "battle/roster/ThunderDragonController.h"

#include <algorithm>

#include "battle/BattleAccess.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "battle/GamePlayMgr.h"
#include "battle/roster/ShooterControllers.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

void ThunderDragonController::Attack() {
    if (TrySpecialEveryThird(*this, SkillType::ThunderStorm)) return;
    BaseCharacter::Attack();
}

void ThunderDragonController::Dead() {
    storm_.Stop();
    BaseCharacter::Dead();
}

void ThunderDragonController::OnDisable() {
    storm_.Stop();
    BaseCharacter::OnDisable();
}

void ThunderDragonController::SummonStormThunder() {
    storm_.Stop();
    storm_ = StartCoroutine(ieThunderStorm());
}

engine::Routine ThunderDragonController::ieThunderStorm() {
    const float strikes = battle::SkillPara(SkillType::ThunderStorm, 1, 0.f);
    const float radius = battle::SkillPara(SkillType::ThunderStorm, 2, 1.f);
    const float gap = battle::SkillPara(SkillType::ThunderStorm, 3, 0.5f);
    auto& rng = engine::Random::Default();
    for (int i = 0; static_cast<float>(i) < strikes; ++i) {
        const float own = node()->position().x;
        GamePlayMgr* gm = battle::Gameplay();
        const float tower = gm ? gm->TowerX(!isPlayerSide) : own;
        const float x = rng.Range(std::min(own, tower), std::max(own, tower));
        const float z = rng.Range(-3.f, -1.f);
        if (engine::Node* bolt = battle::Spawn(battle::Prefab(PrefabName::LightningBolt), {x, 14.8f, z},
                                               engine::EulerToQuat({0.f, 0.f, -90.f})))
            bolt->SetLocalScale({15.f, 2.f, 1.f});
        battle::DamageScope scope(this);
        for (engine::Node* hit : battle::SweepAll({x, -0.2f}, radius, Facing(), radius, EnemyMask())) {
            if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
            ApplyEffectToTarget(hit);
        }
        co_await engine::Seconds(gap);
    }
}

}  // namespace Morrowfen
