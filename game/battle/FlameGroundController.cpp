/*
 * Trigger callbacks keep a list of the bodies in the area, and a looping tween started by
 * StartBurn walks that list and hurts those on the other side. StartBurn stores the side and the
 * caster that each tick reads. Disabling kills the tween and empties the list, so a pooled object
 * carries neither into its next use.
 */
#include "battle/FlameGroundController.h"

#include <algorithm>

#include "battle/BaseTower.h"
#include "battle/BattleAccess.h"
#include "battle/BaseCharacter.h"
#include "battle/BattleInterfaces.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "core/GameEvents.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace Morrowfen {

namespace {
// The battle object a collider belongs to (a character's root, a tower).
engine::Node* BodyOf(engine::Collider2D* c) { return battle::ObjectOf(c); }
}  // namespace

void FlameGroundController::Awake() {
    if (auto* ev = battle::Events(); ev && !subscribed_) {
        ev->onExitGameplay.Add(this, &FlameGroundController::OnExitGameplay);
        subscribed_ = true;
    }
}

void FlameGroundController::OnDestroy() {
    if (auto* ev = battle::Events(); ev && subscribed_)
        ev->onExitGameplay.Remove(this, &FlameGroundController::OnExitGameplay);
    subscribed_ = false;
}

void FlameGroundController::OnDisable() {
    listCharacterInRange.clear();
    tweenBurn.Kill(false);
    tweenBurn = {};
}

void FlameGroundController::OnExitGameplay() { battle::Despawn(node()); }

void FlameGroundController::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::Node* body = BodyOf(other);
    if (!body) return;
    // A body already listed is not added again, so one with several colliders burns once per tick.
    for (auto& w : listCharacterInRange)
        if (w.Get() == body) return;
    listCharacterInRange.emplace_back(body);
}

void FlameGroundController::OnTriggerExit2D(engine::Collider2D* other) {
    engine::Node* body = BodyOf(other);
    auto it = std::find_if(listCharacterInRange.begin(), listCharacterInRange.end(),
                           [body](const engine::Weak<engine::Node>& w) { return w.Get() == body; });
    if (it != listCharacterInRange.end()) listCharacterInRange.erase(it);
}

void FlameGroundController::StartBurn(BaseCharacter* baseCharacter, bool isPlayerSide) {
    tweenBurn.Kill(false);
    isPlayerSide_ = isPlayerSide;
    casterId_ = baseCharacter ? baseCharacter->charID : CharacterID::None;
    // The tweened value goes unused: the tween is a timer that completes a step every kTick
    // seconds and loops until it is killed.
    tweenBurn = engine::Tweens::Value(0.f, 1.f, kTick, [](float) {})
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1)
                    .SetTarget(this)
                    .OnStepComplete([this] { BurnTick(); });
}

void FlameGroundController::BurnTick() {
    // A copy: a burnt character that dies leaves the area while the list is walked.
    const auto bodies = listCharacterInRange;
    // The id and side were copied in StartBurn, so ticks are still credited after the caster has
    // died.
    battle::DamageScope scope(casterId_, isPlayerSide_);
    for (const auto& w : bodies) {
        engine::Node* body = w.Get();
        if (!body) continue;
        auto* damage = body->GetComponent<IDamage>();
        auto* team = body->GetComponent<ITeam>();
        // Towers are skipped even when they can take damage and have a team.
        if (!damage || !team || body->GetComponent<BaseTower>()) continue;
        if (team->IsPlayerTeam() != isPlayerSide_) damage->TakeDamagePercent(kPercentPerTick);
    }
}

}  // namespace Morrowfen
