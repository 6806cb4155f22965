/*
 * Runs lightning storms as coroutines that outlast the attack which called them. Each call to
 * SummonStormThunder adds a handle to storms_, and StopStorms cancels whatever is left there.
 * Death and deactivation both go through StopStorms before the base class handling, and a second
 * call finds an empty list and does nothing.
 */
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
    StopStorms();
    BaseCharacter::Dead();
}

void ThunderDragonController::OnDisable() {
    StopStorms();
    BaseCharacter::OnDisable();
}

// A storm called while another still strikes runs alongside it; only the dragon's deactivation or
// death ends them.
void ThunderDragonController::SummonStormThunder() {
    // Handles of finished storms are dropped here, so the list does not grow with every storm of a
    // long battle.
    std::erase_if(storms_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    storms_.push_back(StartCoroutine(ieThunderStorm()));
}

void ThunderDragonController::StopStorms() {
    for (auto& h : storms_) h.Stop();
    storms_.clear();
}

engine::Routine ThunderDragonController::ieThunderStorm() {
    const float strikes = battle::SkillPara(SkillType::ThunderStorm, 1, 0.f);
    const float radius = battle::SkillPara(SkillType::ThunderStorm, 2, 1.f);
    const float gap = battle::SkillPara(SkillType::ThunderStorm, 3, 0.5f);
    auto& rng = engine::Random::Default();
    // The count is compared as a float, so 2.5 gives three strikes and 0 gives none. The wait
    // follows each strike, the last included: 3 strikes with a gap of 0.5 land at 0, 0.5 and 1
    // second.
    for (int i = 0; static_cast<float>(i) < strikes; ++i) {
        // Read anew for each strike, so the storm's range follows the dragon as it moves. Without
        // a GamePlayMgr both ends equal its own x.
        const float own = node()->position().x;
        GamePlayMgr* gm = battle::Gameplay();
        const float tower = gm ? gm->TowerX(!isPlayerSide) : own;
        // The tower may lie on either side, so the ends are put in order first.
        const float x = rng.Range(std::min(own, tower), std::max(own, tower));
        // z shifts only the bolt; the sweep below uses x alone.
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
