/*
 * Drives a pooled tornado with two independent tweens: one moves it along x and pushes enemies on
 * every update, the other times its life and fade. StartMove begins both, and StopAll cancels both
 * on restart or disable, so no callback outlives the use that created it.
 */
#include "battle/TornadoController.h"

#include "battle/BattleAccess.h"
#include "battle/BattleInterfaces.h"
#include "battle/BattleQueries.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace Morrowfen {

void TornadoController::Awake() {
    trPointRaycast = node()->FindTransformRecursive("pointRaycast");
    // Falls back to the node itself, so Sweep can read the point without a null check.
    if (!trPointRaycast) trPointRaycast = node();
    particles = node()->GetComponentsInChildren<engine::ParticleSystem>(true);
}

void TornadoController::OnDisable() { StopAll(); }

void TornadoController::StopAll() {
    motion_.Kill(false);
    motion_ = {};
    tweenDespawn.Kill(false);
    tweenDespawn = {};
}

// The lifetime counts from this call and so includes delayMove: with the default 2 s and a wait of
// 0.35 s it travels 1.65 s at 6 units per second, about 9.9 units, before fading.
void TornadoController::StartMove(bool isPlayerSide, float delayMove) {
    StopAll();
    for (engine::ParticleSystem* p : particles) {
        // The fade of an earlier use switched looping off, so it is turned on again here.
        p->main.looping = true;
        p->Play(false);
    }
    motion_ = engine::Tweens::MoveX(node(), isPlayerSide ? 100.f : -100.f, speed)
                  .SetSpeedBased()
                  .SetEase(engine::Ease::Linear)
                  .SetDelay(delayMove)
                  .OnUpdate([this, isPlayerSide] { Sweep(isPlayerSide); });
    tweenDespawn = engine::Tweens::DelayedCall(timeActive, [this] {
                       // The emitters finish their last cycle while it fades.
                       for (engine::ParticleSystem* p : particles) p->main.looping = false;
                       // Stored in the same handle so that StopAll can also cancel the fade. The
                       // movement tween is still running, so enemies are carried on during these
                       // 0.3 s.
                       tweenDespawn = engine::Tweens::DelayedCall(kFadeTime, [this] {
                                          motion_.Kill(false);
                                          battle::Despawn(node());
                                      }).SetTarget(this);
                   }).SetTarget(this);
}

void TornadoController::Sweep(bool isPlayerSide) {
    const float sign = isPlayerSide ? 1.f : -1.f;
    // Slightly ahead of the carry point: with the point at x = 3, the player's tornado pushes to
    // 3.1 and the enemy's to 2.9.
    const float carryTo = trPointRaycast->position().x + 0.1f * sign;
    for (engine::Node* hit : battle::RayAll(battle::XY(node()->position()), {sign, 0.f}, distanceRaycast,
                                            battle::EnemyMaskOf(isPlayerSide)))
        if (auto* c = battle::Find<IConditionEffect>(hit)) c->Push(carryTo);
}

}  // namespace Morrowfen
