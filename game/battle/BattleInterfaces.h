// The small interfaces through which characters, towers, projectiles and hazards act on each other.
// Components implement them next to engine::Component; Node::GetComponent<IDamage>() finds them.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Enums.h"

namespace engine {
class Node;
}

namespace Morrowfen {

class BaseCharacter;

// Starts one life of a pooled character.
class IEnterBattle {
public:
    virtual ~IEnterBattle() = default;
    virtual void SpawnWithHealth(float _percentHealth, int _level, bool _isPlayerSide) = 0;
};

class IDamage {
public:
    virtual ~IDamage() = default;
    virtual void TakeDamage(float _damage) = 0;
    virtual void TakeDamagePercent(float _percentLost) = 0;
    virtual void RestoreHealth(float _health) = 0;
};

// Timed conditions and shoves. `_source` is the object of the character that caused the condition.
class IConditionEffect {
public:
    virtual ~IConditionEffect() = default;
    virtual void Stun(float _time) = 0;
    virtual void KnockBack(float _distance) = 0;
    virtual void Poison(engine::Node* _source, float _totalDamage, float _timeEffect) = 0;
    virtual void Burn(engine::Node* _source, float _totalDamage, float _timeEffect) = 0;
    virtual void Bleed(engine::Node* _source, float _totalDamage, float _timeEffect) = 0;
    virtual void Slow(float _speedDown, float _timeEffect) = 0;
    virtual void Berserk(float _percentBoost, float _timeEffect) = 0;
    virtual void Freeze(float _timeEffect) = 0;
    virtual void Enchane(float _timeEffect) = 0;
    virtual void Healing(float _percentHealth) = 0;
    virtual void SpeedMoveUp(float _paraUp, float _timeEffect) = 0;
    virtual void AttackUp(float _paraUp, float _timeEffect) = 0;
    virtual bool IsHasConditionEffect(ConditionEffectType _effectType) = 0;
    virtual void Push(float _targetX) = 0;
};

class ICharacter {
public:
    virtual ~ICharacter() = default;
    virtual CharacterID CharName() = 0;
    virtual FractionType Fraction() = 0;
    virtual float GetPercentHealth() = 0;
    virtual float GetMaxHealth() = 0;
    virtual void Dead() = 0;
};

// The motions of a pooled projectile. `callbackTrigger`, when set, is called with the object hit.
class IProjectTile {
public:
    using Trigger = std::function<void(engine::Node*)>;
    virtual ~IProjectTile() = default;
    virtual void MoveParabol(BaseCharacter* baseCharacter, float speed, engine::Node* trTarget, bool isPlayerSide,
                             Trigger callbackTrigger = {}) = 0;
    virtual void MoveStraight(BaseCharacter* baseCharacter, float speed, glm::vec3 direction, bool isPlayerSide,
                              Trigger callbackTrigger = {}) = 0;
    virtual void MoveOtherOrbit(BaseCharacter* baseCharacter, float speed, bool isPlayerSide,
                                Trigger callbackTrigger = {}) = 0;
};

class IGeneralObject {
public:
    virtual ~IGeneralObject() = default;
    virtual glm::vec2 GetCenterObjectPos() = 0;
};

class ITeam {
public:
    virtual ~ITeam() = default;
    virtual bool IsPlayerTeam() = 0;
};

}  // namespace Morrowfen
