/*
 * Runs a battle character through its lives on a pooled object. SpawnWithHealth begins a life: it
 * resets what the last one left, computes the stats and starts the ieMoving coroutine, which walks
 * until an enemy is in range and then attacks. Attack only starts the animation; the damage is
 * dealt when the model's animation event calls DirectAttack. Losses pass through SetHealth, which
 * calls Dead at zero, and the end of the death animation schedules the return to the pool. Stops
 * and speed bonuses act through scaleTime and the para fields, which both walking and animation
 * speed read.
 */
#include "battle/BaseCharacter.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleAccess.h"
#include "battle/BattleLog.h"
#include "battle/BattleObjects.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "battle/GamePlayMgr.h"
#include "core/CharacterConfig.h"
#include "core/GameEvents.h"
#include "core/StaticVariable.h"
#include "data/DataRecords.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Morrowfen {

using TalvexFramework::CharacterConfig;
using TalvexFramework::StaticVariable;

namespace {
// Registration order of the flags is their layout order.
constexpr std::pair<const char*, ConditionEffectType> kFlagNames[] = {
    {"healing", ConditionEffectType::Healing},   {"poison", ConditionEffectType::Poison},
    {"berserk", ConditionEffectType::Berserk},   {"freeze", ConditionEffectType::Freeze},
    {"slow", ConditionEffectType::Slow},         {"enchance", ConditionEffectType::Enchance},
    {"burn", ConditionEffectType::Burn},         {"stun", ConditionEffectType::Stun},
    {"attackUp", ConditionEffectType::AttackUp}, {"speedUp", ConditionEffectType::SpeedMoveUp},
    {"bleed", ConditionEffectType::Bleed},
};
}  // namespace

// ---------------------------------------------------------------- creation and activation

void BaseCharacter::GetObjectComponents() {
    // Parts are found by node name and may be absent, which is why later code tests these pointers
    // before use.
    engine::Node* self = node();
    trCenterBody = self->FindTransformRecursive("pointCenterBody");
    trContainHealth = self->FindTransformRecursive("containHealth");
    trContainFlagEffect = self->FindTransformRecursive("containFlagEffect");
    trContain = self->FindTransformRecursive("contain");
    if (trContain) animator = trContain->GetComponent<engine::Animator>();
    if (engine::Node* c = self->FindTransformRecursive("collider")) mCollider2D = c->GetComponent<engine::Collider2D>();
    if (trContainHealth) {
        trHealthBar = trContainHealth->FindTransformRecursive("healthBar");
        if (trHealthBar) healthBarAnimator = trHealthBar->GetComponent<engine::Animator>();
    }
    // A spawn point already set on the template wins over the search by name.
    if (!pointSpawnProjectile) pointSpawnProjectile = self->FindTransformRecursive("pointSpawnProjectile");
    dictFlagEffects.clear();
    if (trContainFlagEffect)
        for (const auto& [name, type] : kFlagNames)
            if (engine::Node* f = trContainFlagEffect->Find(name)) dictFlagEffects.emplace_back(type, f);
}

void BaseCharacter::Awake() {
    // The template's own immunity flags are kept aside, because a life may change the live ones
    // and ResetPara needs the original values to restore.
    templateImmortal_ = isImmortal;
    templateImmuneAllEffect_ = isImmuneAllEffect;
    GetObjectComponents();
    battle::RegisterBattleObject({node(), this, this, this, this, this});
}

// The registry was given plain pointers to this object in Awake, so they have to be withdrawn
// before it goes away.
void BaseCharacter::OnDestroy() { battle::UnregisterBattleObject(node()); }

void BaseCharacter::RemapReferences(const engine::CloneMap& m) { pointSpawnProjectile = m.Remap(pointSpawnProjectile); }

void BaseCharacter::OnEnable() {
    // The flag keeps a repeated enable from adding the handlers twice.
    if (auto* ev = battle::Events(); ev && !subscribed_) {
        ev->onEndGame.Add(this, &BaseCharacter::OnEndGame);
        ev->onExitGameplay.Add(this, &BaseCharacter::OnExitGameplay);
        subscribed_ = true;
    }
}

void BaseCharacter::OnDisable() {
    if (auto* ev = battle::Events(); ev && subscribed_) {
        ev->onEndGame.Remove(this, &BaseCharacter::OnEndGame);
        ev->onExitGameplay.Remove(this, &BaseCharacter::OnExitGameplay);
    }
    // Cleared even when the event hub is already gone, so that the next enable subscribes again.
    subscribed_ = false;
    // A pooled character keeps nothing moving it (a flight or a shove of its last life).
    StopPositionTween();
}

// ---------------------------------------------------------------- one life

void BaseCharacter::SpawnWithHealth(float _percentHealth, int _level, bool _isPlayerSide) {
    // The side is set before ResetPara, which orients the model through UpdateComponetScale and
    // reads isPlayerSide there.
    isApearPlayerSide = isPlayerSide = _isPlayerSide;
    ResetPara();
    const auto b = battle::BaseData(charID, _level);
    const auto& d = battle::CharacterData(charID);
    maxHealth = d.Health * static_cast<float>(b.baseHealth);
    // With a factor of 2 and a base health of 100 the maximum is 200. The player's side gets 300,
    // and so does the enemy from level index 10 on, while at index 9 the enemy keeps 200. A
    // running tutorial step then replaces the player's figure altogether.
    if (isPlayerSide || StaticVariable::currentLevelCampain >= 10) maxHealth *= 1.5f;
    if (isPlayerSide && StaticVariable::currentTutStep != TutorialStep::None) maxHealth = 100000.f;
    // _percentHealth is a fraction: 0.5 starts at half, and a value above 1 is cut to the maximum.
    // ResetPara must have cleared isDied by now, or SetHealth would return without doing anything.
    SetHealth(maxHealth * _percentHealth);
    baseSpeed = d.MovementSpeed;
    rangeAttack = d.Range;
    attackDuration = d.AttackSpeed;
    baseDamage = currentDamage = d.Damage * static_cast<float>(b.baseDamage);
    UpdateLayer();
    // Summoned with no health it died above; a dead body does not walk.
    if (!isDied) corouMove = StartCoroutine(ieMoving());
    if (healthBarAnimator) healthBarAnimator->Play("Hide", -1, 1.f);
    // Skills are unlocked by level: at level 3, skills with unlock levels 1 and 3 are active and
    // one with 5 is not. The list was emptied in ResetPara, so repeated spawns do not pile up
    // entries.
    for (const auto& [skill, unlock] : d.skills)
        if (unlock <= _level) activeSkills.push_back(skill);
    ApplyPassiveSkill();
}

void BaseCharacter::ResetPara() {
    StopAllCoroutines();
    corouMove = {};
    CancelPendingDespawn();
    StopPositionTween();
    // A new number for the new life; the delayed despawn in OnEndAnimDead compares it to tell the
    // two lives apart.
    ++lifeId_;
    _currentAnimState = CharacterAnimstate::None;
    isDied = false;
    isPause = false;
    // Condition timers of the last life are killed and their handles emptied, so none of them runs
    // on into the new one.
    for (engine::Tween* t : {&freezeThread, &slowThread, &attackUpThread, &speedAttackUpThread, &speedUpThread,
                             &stunThread, &enchaneThread}) {
        t->Kill(false);
        *t = {};
    }
    poisonThreads.clear();
    burnThreads.clear();
    bleedThreads.clear();
    // Written directly and not through SetTotalThreadStop, so scaleTime and isPause are reset on
    // lines of their own, and the animator speed is set back to 1 when ieMoving starts.
    _totalThreadStop = 0;
    paraBerserkUp = 0.f;
    scaleTime = 1.f;
    paraSpeedUp = paraAttackUp = 0.f;
    paraFixedSpeedUp = paraFixedAttackUp = 0.f;
    // A pooled object serves many lives: passive bonuses and immunities belong to one life only.
    paraFixedSpeedAttackUp = 0.f;
    immuneEffects.clear();
    isImmortal = templateImmortal_;  // a special move (the pig's roll) may have switched them
    isImmuneAllEffect = templateImmuneAllEffect_;
    cntAttack = 0;
    additionDelayToNextAttack = 0.f;
    UpdateComponetScale();
    // Dead switched the collider off and hid both containers; the next life needs them back, with
    // the single flags hidden until a condition shows them.
    if (mCollider2D) mCollider2D->SetEnabled(true);
    activeSkills.clear();
    if (trContainFlagEffect) trContainFlagEffect->SetActive(true);
    if (trContainHealth) trContainHealth->SetActive(true);
    for (auto& [type, flag] : dictFlagEffects) flag->SetActive(false);
}

void BaseCharacter::UpdateLayer() {
    // The collider may sit on a child node with a layer of its own, so both are set. Enemies
    // search by layer mask, and an object reused for the other side would otherwise be hit by its
    // own army.
    const int layer = battle::ArmyLayerOf(isPlayerSide);
    node()->SetLayer(layer);
    if (mCollider2D) mCollider2D->node()->SetLayer(layer);
}

void BaseCharacter::UpdateComponetScale() {
    engine::Node* self = node();
    if (isPlayerSide) {
        self->SetLocalScale({1.f, 1.f, 1.f});
        self->SetLocalEulerAngles({0.f, 90.f, 0.f});
    } else if (battle::CharacterData(charID).isReflection) {
        // A reflection character faces the other way by a real turn of -90 degrees. The other
        // enemies keep the player's turn and are mirrored by a negative z scale.
        self->SetLocalScale({1.f, 1.f, 1.f});
        self->SetLocalEulerAngles({0.f, -90.f, 0.f});
    } else {
        self->SetLocalScale({1.f, 1.f, -1.f});
        self->SetLocalEulerAngles({0.f, 90.f, 0.f});
    }
    // The scale was set afresh just above, so the factor does not grow from life to life; a
    // mirrored enemy ends at (1.2, 1.2, -1.2).
    self->SetLocalScale(self->localScale() * 1.2f);
    // The containers undo the enemy's change of direction: under a mirrored parent, -1.2 times -1
    // gives 1.2 again, and under the turned one the -1 points the z axis back the other way.
    const glm::vec3 upright = isPlayerSide ? glm::vec3(1.f, 1.f, 1.f) : glm::vec3(1.f, 1.f, -1.f);
    if (trContainFlagEffect) trContainFlagEffect->SetLocalScale(upright);
    if (trContainHealth) trContainHealth->SetLocalScale(upright);
}

// ---------------------------------------------------------------- time model and animation

void BaseCharacter::SetTotalThreadStop(int v) {
    // v is the new total of stopping effects in force, so with two of them the end of one leaves 1
    // and the character still stands. Time runs again only at 0 or below.
    _totalThreadStop = v;
    scaleTime = v <= 0 ? 1.f : 0.f;
    isPause = v > 0;
    UpdateSpeedAnimator();
}

void BaseCharacter::UpdateSpeedAnimator() {
    if (!animator) return;
    float s;
    // Attacks and the remaining states use different bonuses. With paraSpeedUp 0.5 and
    // paraBerserkUp 0.25 the walk plays at 1.75 and the attack at 1.25. Death ignores scaleTime,
    // so a stop effect cannot freeze it.
    if (_currentAnimState == CharacterAnimstate::Attack)
        s = scaleTime * (1.f + paraBerserkUp + paraFixedSpeedAttackUp);
    else if (_currentAnimState == CharacterAnimstate::Dead)
        s = 1.f;
    else
        s = scaleTime * (1.f + paraSpeedUp + paraBerserkUp + paraFixedSpeedUp);
    animator->SetSpeed(s);
}

void BaseCharacter::ChangeAnimState(CharacterAnimstate animstate, bool forceRunAnim) {
    // ieMoving asks for Move in each walking frame; without this test the clip would restart every
    // time and never get past its beginning.
    if (animstate == _currentAnimState && !forceRunAnim) return;
    _currentAnimState = animstate;
    switch (animstate) {
        case CharacterAnimstate::Idle: PlayModelState(CharacterConfig::KeyAnimator_Idle); break;
        case CharacterAnimstate::Move: PlayModelState(CharacterConfig::KeyAnimator_Move); break;
        case CharacterAnimstate::Attack: PlayModelState(CharacterConfig::KeyAnimator_Attack); break;
        case CharacterAnimstate::Dead: PlayModelState(CharacterConfig::KeyAnimator_Dead); break;
        case CharacterAnimstate::None: break;
    }
}

void BaseCharacter::PlayModelState(std::string_view state) {
    if (animator) animator->Play(state, -1, 0.f);
}

void BaseCharacter::SetModelSpeed(float speed) {
    if (animator) animator->SetSpeed(speed);
}

void BaseCharacter::EndAnimEvent(const std::string& animName) {
    if (animName == CharacterConfig::KeyAnimator_Attack) ChangeAnimState(CharacterAnimstate::Idle);
}

// ---------------------------------------------------------------- walking and attacking

glm::vec2 BaseCharacter::Position2D() const { return battle::XY(node()->position()); }

uint32_t BaseCharacter::EnemyMask() const { return battle::EnemyMaskOf(isPlayerSide); }

engine::Routine BaseCharacter::ieMoving() {
    // Forgetting the current state makes sure that the following change really plays the walk.
    _currentAnimState = CharacterAnimstate::None;
    ChangeAnimState(CharacterAnimstate::Move);
    SetModelSpeed(1.f);
    for (;;) {
        if (isPause) {
            // Giving up the frame is essential here: continuing without it would spin forever
            // inside one frame while paused.
            co_await engine::NextFrame();
            continue;
        }
        engine::Node* hit = battle::RayFirst(Position2D(), Facing(), rangeAttack, EnemyMask());
        if (!hit) {
            ChangeAnimState(CharacterAnimstate::Move);
            glm::vec3 p = node()->position();
            // With speed 2, a bonus of 0.5 and a frame of 0.02 s the step is 0.06 units;
            // FacingSign gives its direction.
            p.x += FacingSign() * baseSpeed * (1.f + paraSpeedUp) * scaleTime * engine::Time::deltaTime();
            node()->SetPosition(p);
            co_await engine::NextFrame();
            continue;
        }
        battle::Diag([] { return std::string("attack"); });
        trTarget = hit;
        Attack();
        // Read after Attack, so an extra delay set up to this point lengthens this cooldown; it is
        // zeroed after the loop and does not carry over to the next one.
        durationToNextAttack = attackDuration + additionDelayToNextAttack;
        while (durationToNextAttack > 0.f) {
            // The cooldown follows the character's own time: 1.5 s pass in 1 s with a bonus of
            // 0.5, and not at all while scaleTime is 0. The character stands through it even if
            // the target has gone.
            durationToNextAttack -= engine::Time::deltaTime() * scaleTime * (1.f + paraSpeedUp);
            co_await engine::NextFrame();
        }
        additionDelayToNextAttack = 0.f;
        co_await engine::NextFrame();
    }
}

void BaseCharacter::Attack() {
    cntAttack += 1;
    // Forced, because the last attack's clip may still be the current state and has to start again
    // from its beginning.
    ChangeAnimState(CharacterAnimstate::Attack, true);
}

void BaseCharacter::DirectAttack() {
    // Targets are searched anew at the moment of the blow, without trTarget, so enemies that came
    // or left during the swing are accounted for. The skills are tested in a fixed order and the
    // first one the character has replaces the plain hit.
    const glm::vec2 origin = Position2D();
    const glm::vec2 dir = Facing();
    const uint32_t mask = EnemyMask();
    if (HasSkill(SkillType::AttackInRange)) {
        const float r = battle::SkillPara(SkillType::AttackInRange, 1, 1.f);
        for (engine::Node* hit : battle::SweepAll(origin, r, dir, r, mask)) {
            if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
            ApplyEffectToTarget(hit);
        }
        return;
    }
    if (HasSkill(SkillType::DragonFireThrower)) {
        const float len = battle::SkillPara(SkillType::DragonFireThrower, 1, rangeAttack);
        for (engine::Node* hit : battle::RayAll(origin, dir, len, mask)) {
            if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
            ApplyEffectToTarget(hit);
        }
        return;
    }
    if (HasSkill(SkillType::ThunderLink)) {
        // n limits the number of targets and link the gap between neighbours. With n 3, link 2 and
        // targets at x 1, 2 and 5, the second is reached over a gap of 1 and the chain ends before
        // the third, 3 away. The first target is struck without a distance test.
        const int n = static_cast<int>(battle::SkillPara(SkillType::ThunderLink, 1, 1.f));
        const float link = battle::SkillPara(SkillType::ThunderLink, 2, 0.f);
        const auto hits = battle::RayAll(origin, dir, 20.f, mask);
        const glm::quat turn = engine::EulerToQuat({0.f, isPlayerSide ? 0.f : 180.f, 0.f});
        const glm::vec3 muzzle = pointSpawnProjectile ? pointSpawnProjectile->position() : node()->position();
        engine::Node* bolt = battle::Spawn(battle::Prefab(PrefabName::LightningBolt), muzzle, turn);
        auto centre = [](engine::Node* o) {
            auto* g = battle::Find<IGeneralObject>(o);
            return g ? g->GetCenterObjectPos() : battle::XY(o->position());
        };
        // A bolt's local x runs along its length: stretch it from `from` to `to`, keeping the turn.
        auto stretch = [this](engine::Node* b, glm::vec2 from, glm::vec2 to) {
            if (!b) return;
            const glm::vec2 d = to - from;
            // An enemy's bolt is turned by 180 degrees, so its x axis points to negative x and the
            // angle is measured against -d.x: an offset of (-3, 3) gives 45 degrees, as (3, 3)
            // does for the player.
            const float ang = glm::degrees(isPlayerSide ? std::atan2(d.y, d.x) : std::atan2(d.y, -d.x));
            b->SetEulerAngles({0.f, isPlayerSide ? 0.f : 180.f, ang});
            b->SetLocalScale({glm::length(d), 1.f, 1.f});
        };
        if (!hits.empty()) {
            stretch(bolt, battle::XY(muzzle), centre(hits[0]));
            if (auto* d = battle::Find<IDamage>(hits[0])) d->TakeDamage(currentDamage);
            for (int i = 1; i < n && i < static_cast<int>(hits.size()); ++i) {
                const glm::vec2 a = battle::XY(hits[i - 1]->position()), b = battle::XY(hits[i]->position());
                // The gap is measured between node positions, while the bolt is drawn between body
                // centres; a gap equal to link already breaks the chain.
                if (!(glm::length(b - a) < link)) break;
                const glm::vec2 from = centre(hits[i - 1]);
                engine::Node* chain = battle::Spawn(battle::Prefab(PrefabName::LightningBolt),
                                                    glm::vec3(from, hits[i - 1]->position().z), turn);
                stretch(chain, from, centre(hits[i]));
                if (auto* d = battle::Find<IDamage>(hits[i])) d->TakeDamage(currentDamage);
                ApplyEffectToTarget(hits[i]);
            }
        }
        return;
    }
    // The blow reaches 0.2 beyond the range that starts an attack, so a target that moved back
    // slightly during the swing can still be hit.
    if (engine::Node* hit = battle::RayFirst(origin, dir, rangeAttack + 0.2f, mask)) {
        if (auto* d = battle::Find<IDamage>(hit)) d->TakeDamage(currentDamage);
        ApplyEffectToTarget(hit);
    }
}

// ---------------------------------------------------------------- health and death

void BaseCharacter::SetHealth(float v) {
    // Once dead, health no longer changes, so Dead runs at most once per life and later hits are
    // not recorded.
    if (isDied) return;
    // Only health actually lost is recorded: a hit of 50 on a remaining 30 counts as 30.
    if (v < currentHealth) battle::RecordDamage(currentHealth - std::max(v, 0.f), false);
    currentHealth = std::min(v, maxHealth);
    if (v <= 0.f) {
        Dead();
        currentHealth = 0.f;
    }
    if (trHealthBar && maxHealth > 0.f) {
        glm::vec3 s = trHealthBar->localScale();
        // The bar's length lies along its z scale; 75 of 300 gives 0.25.
        s.z = currentHealth / maxHealth;
        trHealthBar->SetLocalScale(s);
    }
}

void BaseCharacter::TakeDamage(float _damage) {
    if (isImmortal) return;
    SetHealth(currentHealth - _damage);
    if (healthBarAnimator) healthBarAnimator->Play("Hide", -1, 0.f);
}

void BaseCharacter::TakeDamagePercent(float _percentLost) {
    if (isImmortal) return;
    // The loss is a fraction of the maximum, not of what is left: 0.25 with a maximum of 300 takes
    // 75 at any current health.
    SetHealth(currentHealth - maxHealth * _percentLost);
    if (healthBarAnimator) healthBarAnimator->Play("Hide", -1, 0.f);
}

void BaseCharacter::RestoreHealth(float) {}

void BaseCharacter::Dead() {
    battle::RecordKill(charID);
    // Set before the event is raised below, so a listener that damages this character again finds
    // it already dead.
    isDied = true;
    // A stopped character has an animator speed of 0; without this its death animation would stand
    // still and the event that returns it to the pool would not come.
    SetModelSpeed(1.f);
    if (mCollider2D) mCollider2D->SetEnabled(false);
    StopAllCoroutines();
    // Recorded, so a condition that ends later leaves the death animation at full speed.
    _currentAnimState = CharacterAnimstate::Dead;
    PlayModelState(CharacterConfig::KeyAnimator_Dead);
    if (trContainFlagEffect) trContainFlagEffect->SetActive(false);
    if (trContainHealth) trContainHealth->SetActive(false);
    if (auto* ev = battle::Events(); ev && !ev->onCharacterDead.empty()) ev->onCharacterDead.Raise(node());
}

void BaseCharacter::OnEndAnimDead() {
    // If the event arrives twice, the earlier timer is dropped and a single despawn remains.
    CancelPendingDespawn();
    engine::Node* self = node();
    const int life = lifeId_;
    // The weak reference covers the object being destroyed during the wait. The number covers
    // reuse: if life 4 died and a respawn made it 5, the comparison fails and nothing is
    // despawned.
    despawnDelay_ = battle::DelayGameTime(1.f, [self, life, w = engine::Weak<BaseCharacter>(this)] {
        // Only the life that died goes back: a new life of the same object stays in the battle.
        if (w && w->lifeId_ == life) battle::Despawn(self);
    });
}

void BaseCharacter::CancelPendingDespawn() {
    despawnDelay_.Stop();
    despawnDelay_ = {};
}

void BaseCharacter::OnEndGame(bool) {
    // A character already dying finishes its death and still returns to the pool.
    if (isDied) return;
    // Ends walking and cooldown along with other coroutines, so survivors stand idle instead of
    // attacking on.
    StopAllCoroutines();
    StopPositionTween();
    SetModelSpeed(1.f);
    PlayModelState(CharacterConfig::KeyAnimator_Idle);
}

void BaseCharacter::OnExitGameplay() { battle::Despawn(node()); }

glm::vec2 BaseCharacter::GetCenterObjectPos() {
    return battle::XY(trCenterBody ? trCenterBody->position() : node()->position());
}

bool BaseCharacter::HasSkill(SkillType s) const {
    return std::find(activeSkills.begin(), activeSkills.end(), s) != activeSkills.end();
}

// ---------------------------------------------------------------- position tweens

engine::Tween& BaseCharacter::MoveXLinear(float targetX, float durationOrSpeed, bool speedBased) {
    // At most one position tween runs at a time; a new move replaces the current one. When
    // speedBased is set, the second argument is units per second, so 6 units at 2 take 3 s. The
    // returned reference is to the member, which the next move or stop overwrites.
    StopPositionTween();
    positionTween_ = engine::Tweens::MoveX(node(), targetX, durationOrSpeed).SetEase(engine::Ease::Linear);
    if (speedBased) positionTween_.SetSpeedBased();
    return positionTween_;
}

void BaseCharacter::StopPositionTween() {
    // Killed before the handle is emptied, since afterwards nothing here could reach the running
    // tween.
    positionTween_.Kill(false);
    positionTween_ = {};
}

}  // namespace Morrowfen
