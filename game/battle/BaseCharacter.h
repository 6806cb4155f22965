// The behaviour every battle character shares: takes its numbers from the character data when
// summoned, walks the lane, stops and attacks when an enemy or the enemy tower is in reach, carries
// skills and timed conditions, shows a health bar and condition flags, dies and returns to the pool.
// The sixteen characters are subclasses that override a few operations.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/BattleInterfaces.h"
#include "core/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

namespace Morrowfen {

class BaseCharacter : public engine::Component,
                      public IEnterBattle,
                      public IDamage,
                      public IConditionEffect,
                      public ICharacter,
                      public IGeneralObject,
                      public ITeam {
public:
    ENGINE_COMPONENT(BaseCharacter)

    // A running damage-over-time routine per source object.
    using ThreadMap = std::vector<std::pair<engine::Node*, engine::RoutineHandle>>;

    float currentHealth = 0.f, maxHealth = 0.f;
    float baseDamage = 0.f;
    float currentDamage = 0.f;
    float baseSpeed = 0.f;
    float rangeAttack = 0.f;
    float attackDuration = 0.f;
    float level = 0.f;
    engine::Node* trContainHealth = nullptr;
    engine::Animator* healthBarAnimator = nullptr;
    engine::Node* trHealthBar = nullptr;
    engine::Node* trContainFlagEffect = nullptr;
    engine::Node* trContainObjectSpawnInside = nullptr;
    engine::Node* trContain = nullptr;
    ThreadMap poisonThreads, burnThreads, bleedThreads;
    engine::Tween freezeThread, slowThread, attackUpThread, speedAttackUpThread, speedUpThread, stunThread,
        enchaneThread;
    float scaleTime = 1.f;
    engine::Animator* animator = nullptr;
    std::vector<ConditionEffectType> conditonEffects;
    std::vector<ConditionEffectType> immuneEffects;
    std::vector<std::pair<ConditionEffectType, engine::Node*>> dictFlagEffects;
    CharacterID charID = CharacterID::None;         // template
    FractionType fraction = FractionType::CaveMan;  // template
    bool isDied = false;
    float paraSpeedUp = 0.f, paraAttackUp = 0.f, paraBerserkUp = 0.f;
    CharacterAnimstate _currentAnimState = CharacterAnimstate::None;
    engine::RoutineHandle corouMove;
    bool isPause = false;
    bool isApearPlayerSide = false;
    float durationToNextAttack = 0.f;
    engine::Weak<engine::Node> trTarget;
    engine::Collider2D* mCollider2D = nullptr;
    bool isPlayerSide = false;
    std::vector<SkillType> activeSkills;
    float paraFixedSpeedUp = 0.f, paraFixedAttackUp = 0.f, paraFixedSpeedAttackUp = 0.f;
    engine::Node* trCenterBody = nullptr;
    engine::Node* pointSpawnProjectile = nullptr;  // template ("pointSpawnProjectile" when not set)
    bool isImmortal = false;                       // template; also switched by special moves
    bool isImmuneAllEffect = false;                // template; also switched by special moves
    int cntAttack = 0;
    float additionDelayToNextAttack = 0.f;
    int _totalThreadStop = 0;

    // --- health and stopping conditions ---
    float health() const { return currentHealth; }
    void SetHealth(float v);
    int totalThreadStop() const { return _totalThreadStop; }
    void SetTotalThreadStop(int v);

    // --- lifecycle ---
    virtual void GetObjectComponents();
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& m) override;

    // --- IEnterBattle / IDamage / IConditionEffect / ICharacter / IGeneralObject / ITeam ---
    void SpawnWithHealth(float _percentHealth, int _level, bool _isPlayerSide) override;
    void TakeDamage(float _damage) override;
    void TakeDamagePercent(float _percentLost) override;
    void RestoreHealth(float _health) override;
    void Stun(float _time) override;
    void KnockBack(float _distance) override;
    void Push(float _targetX) override;
    void Poison(engine::Node* _source, float _totalDamage, float _timeEffect) override;
    void Burn(engine::Node* _source, float _totalDamage, float _timeEffect) override;
    void Bleed(engine::Node* _source, float _totalDamage, float _timeEffect) override;
    void Slow(float _speedDown, float _timeEffect) override;
    void SpeedMoveUp(float _paraUp, float _timeEffect) override;
    void Berserk(float _percentBoost, float _timeEffect) override;
    void AttackUp(float _paraUp, float _timeEffect) override;
    void Freeze(float _timeEffect) override;
    void Enchane(float _timeEffect) override;
    void Healing(float _percentHealth) override;
    bool IsHasConditionEffect(ConditionEffectType _effectType) override;
    CharacterID CharName() override { return charID; }
    FractionType Fraction() override { return fraction; }
    float GetPercentHealth() override { return maxHealth > 0.f ? currentHealth / maxHealth : 0.f; }
    float GetMaxHealth() override { return maxHealth; }
    void Dead() override;
    glm::vec2 GetCenterObjectPos() override;
    bool IsPlayerTeam() override { return isPlayerSide; }

    virtual void OnEndAnimDead();
    virtual void ResetPara();
    virtual void DirectAttack();
    virtual void SpawnProjectile() {}
    virtual void ApplyEffectToTarget(engine::Node* target);
    virtual void Attack();

    // --- shared operations ---
    void UpdateLayer();
    void UpdateComponetScale();
    void UpdateSpeedAnimator();
    void ChangeAnimState(CharacterAnimstate animstate, bool forceRunAnim = false);
    void EndAnimEvent(const std::string& animName);
    void OnEndGame(bool isVictory);
    void OnExitGameplay();
    engine::Routine ieMoving();

    // --- skills shared by the roster ---
    void ApplyPassiveSkill();
    void ApplySkillOnDead();
    void SpawnBaseEffectOnDead();
    bool CheckFrequencySkill();
    void ChangeFlagEffect(ConditionEffectType type, bool isActive);
    void AlignFlagEffect();
    engine::Routine ieLostHealthInTime(engine::Node* source, float totalDamage, float timeEffect,
                                       std::function<void()> callbackDone);

    // --- helpers for the roster ---
    bool HasSkill(SkillType s) const;
    // +1 on the player's side, -1 on the opponent's.
    float FacingSign() const { return isPlayerSide ? 1.f : -1.f; }
    glm::vec2 Facing() const { return {FacingSign(), 0.f}; }
    glm::vec2 Position2D() const;
    uint32_t EnemyMask() const;
    // Restarts a model state without recording it as the behaviour state (special attacks).
    void PlayModelState(std::string_view state);
    void SetModelSpeed(float speed);
    // Moves the object's x with a linear tween: the one position animation a character runs
    // (knock-back, push, roll, flight); starting one stops the previous.
    engine::Tween& MoveXLinear(float targetX, float durationOrSpeed, bool speedBased);
    void StopPositionTween();
    // Counts the lives of this pooled object.
    int lifeId() const { return lifeId_; }

protected:
    // Damage over time of one kind (poison, burn, bleed).
    void DamageOverTime(ThreadMap& map, ConditionEffectType type, engine::Node* source, float total, float time);
    void RecomputeDamage();
    void TimedBoost(ConditionEffectType type, engine::Tween& thread, float& para, float value, float seconds,
                    void (BaseCharacter::*apply)());
    // Cancels the delayed return to the pool of a previous life.
    void CancelPendingDespawn();

    engine::Tween positionTween_;
    engine::RoutineHandle despawnDelay_;
    int lifeId_ = 0;
    bool subscribed_ = false;
    bool templateImmortal_ = false, templateImmuneAllEffect_ = false;  // as the template set them
};

}  // namespace Morrowfen
