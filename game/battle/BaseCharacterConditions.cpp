// The condition operations of a character: stopping conditions, slows, timed boosts, charm,
// damage over time, healing, knock-backs and pushes.
#include <algorithm>
#include <cmath>

#include "battle/BaseCharacter.h"
#include "battle/BattleAccess.h"
#include "battle/BattleMath.h"
#include "battle/BattleStats.h"
#include "battle/GamePlayMgr.h"
#include "core/CharacterConfig.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace Morrowfen {

namespace {
// Puts timed conditions on a character and takes them off again. Stuns, freezes, slows, charm and
// boosts change the stats or the stop count, raise a flag through ChangeFlagEffect, and leave a
// Timer whose callback undoes the change. Damage over time runs as a coroutine instead, taking
// health in steps through SetHealth. For stun, freeze and damage over time, the tween or map entry
// kept in a member also blocks a second one of that kind while the first runs. Knock-back and push
// share the single position tween and hold isPause until it completes.
bool Holds(const std::vector<ConditionEffectType>& list, ConditionEffectType t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

// A timer of a condition, on real time or on game time; stops silently with its character.
template <class C>
engine::Tween Timer(C* owner, float seconds, bool realTime, std::function<void()> fn) {
    engine::Tween t = engine::Tweens::DelayedCall(seconds, std::move(fn));
    t.SetTarget(owner);
    if (realTime) t.SetUnscaled();
    return t;
}

// std::clamp needs its lower bound first, so LaneBounds must give lo <= hi. Without a gameplay
// object there is no lane to hold to and x comes back unchanged.
float ClampToLane(float x) {
    if (auto* gm = battle::Gameplay()) {
        const auto [lo, hi] = gm->LaneBounds();
        return std::clamp(x, lo, hi);
    }
    return x;
}
}  // namespace

bool BaseCharacter::IsHasConditionEffect(ConditionEffectType _effectType) { return Holds(conditonEffects, _effectType); }

// ---------------------------------------------------------------- stopping conditions (real time)

void BaseCharacter::Stun(float _time) {
    // A stun that arrives during another is dropped, not added: 3 seconds landing one second into
    // a 2 second stun does not lengthen it.
    if (isImmuneAllEffect || Holds(immuneEffects, ConditionEffectType::Stun) || stunThread.IsActive()) return;
    // Stops are counted rather than switched, because a stun and a freeze can overlap. Together
    // they add 2, and the one that ends first takes back only its own 1, so the other still holds
    // the character.
    SetTotalThreadStop(totalThreadStop() + 1);
    ChangeFlagEffect(ConditionEffectType::Stun, true);
    stunThread = Timer(this, _time, true, [this] {
        ChangeFlagEffect(ConditionEffectType::Stun, false);
        SetTotalThreadStop(totalThreadStop() - 1);
        stunThread = {};
    });
}

void BaseCharacter::Freeze(float _timeEffect) {
    if (isImmuneAllEffect || Holds(immuneEffects, ConditionEffectType::Freeze) || freezeThread.IsActive()) return;
    // Held weakly because the effect node may be gone before the freeze ends; the callback
    // despawns it only if it still exists.
    engine::Weak<engine::Node> fx(battle::Spawn(battle::Prefab(PrefabName::EffectFreeze), node()->position()));
    SetTotalThreadStop(totalThreadStop() + 1);
    ChangeFlagEffect(ConditionEffectType::Freeze, true);
    freezeThread = Timer(this, _timeEffect, true, [this, fx] {
        ChangeFlagEffect(ConditionEffectType::Freeze, false);
        SetTotalThreadStop(totalThreadStop() - 1);
        if (fx) battle::Despawn(fx.Get());
        freezeThread = {};
    });
}

void BaseCharacter::Slow(float _speedDown, float _timeEffect) {
    if (isImmuneAllEffect || Holds(immuneEffects, ConditionEffectType::Slow)) return;
    // scaleTime is a factor, so smaller means slower. While 0.7 runs, 0.5 replaces it, but 0.8 or
    // another 0.7 is ignored and does not extend the time.
    if (!(_speedDown < scaleTime)) return;
    // The old timer has to go first, or its callback would set scaleTime back to 1 in the middle
    // of the new slow.
    slowThread.Kill(false);
    ChangeFlagEffect(ConditionEffectType::Slow, true);
    scaleTime = _speedDown;
    UpdateSpeedAnimator();
    slowThread = Timer(this, _timeEffect, true, [this] {
        ChangeFlagEffect(ConditionEffectType::Slow, false);
        scaleTime = 1.f;
        UpdateSpeedAnimator();
        slowThread = {};
    });
}

// ---------------------------------------------------------------- timed boosts (real time)

// A boost takes effect only when stronger than the one running, which it replaces; it ends after
// `seconds` of real time. `apply` brings the stats in line with `para`.
void BaseCharacter::TimedBoost(ConditionEffectType type, engine::Tween& thread, float& para, float value,
                               float seconds, void (BaseCharacter::*apply)()) {
    // An equal value is refused too, so repeating a boost does not renew its time. With para at 0,
    // a zero or negative boost does nothing. Immunities are not consulted here.
    if (!(value > para)) return;
    ChangeFlagEffect(type, true);
    thread.Kill(false);
    para = value;
    (this->*apply)();
    // thread and para are captured by reference and used when the timer fires, so callers must
    // pass members of this object; a local variable would be gone by then.
    thread = Timer(this, seconds, true, [this, type, &thread, &para, apply] {
        para = 0.f;
        (this->*apply)();
        ChangeFlagEffect(type, false);
        thread = {};
    });
}

void BaseCharacter::SpeedMoveUp(float _paraUp, float _timeEffect) {
    TimedBoost(ConditionEffectType::SpeedMoveUp, speedUpThread, paraSpeedUp, _paraUp, _timeEffect,
               &BaseCharacter::UpdateSpeedAnimator);
}

void BaseCharacter::Berserk(float _percentBoost, float _timeEffect) {
    TimedBoost(ConditionEffectType::Berserk, speedAttackUpThread, paraBerserkUp, _percentBoost, _timeEffect,
               &BaseCharacter::UpdateSpeedAnimator);
}

void BaseCharacter::AttackUp(float _paraUp, float _timeEffect) {
    TimedBoost(ConditionEffectType::AttackUp, attackUpThread, paraAttackUp, _paraUp, _timeEffect,
               &BaseCharacter::RecomputeDamage);
}

// Bonuses add up instead of multiplying: base 100 with 0.2 fixed and 0.5 timed gives 170, not 180.
// Starting from baseDamage each time keeps repeated calls from piling up.
void BaseCharacter::RecomputeDamage() { currentDamage = baseDamage * (1.f + paraFixedAttackUp + paraAttackUp); }

// ---------------------------------------------------------------- charm (game time)

void BaseCharacter::Enchane(float _timeEffect) {
    if (isImmuneAllEffect || Holds(immuneEffects, ConditionEffectType::Enchance)) return;
    isPlayerSide = !isPlayerSide;
    UpdateComponetScale();
    UpdateLayer();
    if (isPlayerSide == isApearPlayerSide) return;
    ChangeFlagEffect(ConditionEffectType::Enchance, true);
    if (enchaneThread.IsActive()) return;
    enchaneThread = Timer(this, _timeEffect, false, [this] {
        ChangeFlagEffect(ConditionEffectType::Enchance, false);
        isPlayerSide = !isPlayerSide;
        UpdateComponetScale();
        UpdateLayer();
        enchaneThread = {};
    });
}

// ---------------------------------------------------------------- damage over time (game time)

void BaseCharacter::Poison(engine::Node* _source, float _totalDamage, float _timeEffect) {
    DamageOverTime(poisonThreads, ConditionEffectType::Poison, _source, _totalDamage, _timeEffect);
}

void BaseCharacter::Burn(engine::Node* _source, float _totalDamage, float _timeEffect) {
    DamageOverTime(burnThreads, ConditionEffectType::Burn, _source, _totalDamage, _timeEffect);
}

void BaseCharacter::Bleed(engine::Node* _source, float _totalDamage, float _timeEffect) {
    DamageOverTime(bleedThreads, ConditionEffectType::Bleed, _source, _totalDamage, _timeEffect);
}

void BaseCharacter::DamageOverTime(ThreadMap& map, ConditionEffectType type, engine::Node* source, float total,
                                   float time) {
    // One routine per kind at a time, whatever its source: a second poisoner is ignored until the
    // first poison ends. Poison, burn and bleed have separate maps and can run side by side.
    if (isImmuneAllEffect || Holds(immuneEffects, type) || !map.empty()) return;
    ChangeFlagEffect(type, true);
    // The source is recorded before the routine starts: a routine with no ticks ends at once, and
    // its end step must find the entry to remove.
    map.emplace_back(source, engine::RoutineHandle{});
    auto done = [this, &map, type, source] {
        ChangeFlagEffect(type, map.size() > 1);
        auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == source; });
        if (it != map.end()) map.erase(it);
    };
    engine::RoutineHandle h = StartCoroutine(ieLostHealthInTime(source, total, time, done));
    // If the routine has already finished, its end step has removed the entry, so nothing matches
    // and the handle is simply dropped.
    for (auto& e : map)
        if (e.first == source) e.second = h;
}

engine::Routine BaseCharacter::ieLostHealthInTime(engine::Node* source, float totalDamage, float timeEffect,
                                                  std::function<void()> callbackDone) {
    const float tick = TalvexFramework::CharacterConfig::deltaTimeEffect;
    const int segments = battle::TickCount(timeEffect, tick);
    if (segments > 0) {
        // The total is capped at 30% of maximum health before it is split. With 1000 maximum
        // health, 500 damage and 3 segments, each tick takes 300 / 3 = 100.
        const float delta = std::min(totalDamage, 0.3f * maxHealth) / static_cast<float>(segments);
        engine::Weak<engine::Node> from(source);
        for (int i = 0; i < segments; ++i) {
            {
                // The source is looked up again for each tick, since it may vanish while the
                // damage runs; the scope then gets null. The inner braces close the scope before
                // the co_await, so it does not stay open while the routine sleeps.
                battle::DamageScope scope(from ? from->GetComponent<BaseCharacter>() : nullptr);
                SetHealth(currentHealth - delta);
            }
            if (healthBarAnimator) healthBarAnimator->Play("Hide", -1, 0.f);
            // The first loss comes at once and a wait follows each one, so the end step runs one
            // tick after the last loss.
            co_await engine::Seconds(tick);
        }
    }
    if (callbackDone) callbackDone();
}

// ---------------------------------------------------------------- healing and shoves

void BaseCharacter::Healing(float _percentHealth) {
    battle::Spawn(battle::Prefab(PrefabName::EffectHealing), node()->position());
    // _percentHealth is a fraction of maximum health, not of what is left: 0.25 with a maximum of
    // 400 adds 100.
    SetHealth(currentHealth + maxHealth * _percentHealth);
    if (healthBarAnimator) healthBarAnimator->Play("Hide", -1, 0.f);
}

void BaseCharacter::KnockBack(float _distance) {
    if (isImmuneAllEffect) return;
    isPause = true;
    StopPositionTween();
    // The shove goes against the facing direction. From x = 3 with distance 2, a player-side
    // character heads for 1 and an opponent for 5, before the lane limits apply.
    const float x = ClampToLane(node()->position().x + (isPlayerSide ? -_distance : _distance));
    MoveXLinear(x, 0.2f, false).OnComplete([this] { isPause = false; });
}

// Takes an absolute x rather than a distance and, unlike KnockBack, also moves characters that are
// immune to all effects.
void BaseCharacter::Push(float _targetX) {
    isPause = true;
    StopPositionTween();
    MoveXLinear(ClampToLane(_targetX), 0.1f, false).OnComplete([this] { isPause = false; });
}

}  // namespace Morrowfen
