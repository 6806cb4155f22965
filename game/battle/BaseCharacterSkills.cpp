// Skills every character shares: passive bonuses and immunities at spawn, effects of each hit,
// the periodic heals, the effects of a death, and the condition flags above the character.
#include <algorithm>
#include <cmath>

#include "battle/BaseCharacter.h"
#include "battle/BattleAccess.h"
#include "battle/BattleMath.h"
#include "battle/BattleQueries.h"
#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "engine/scene/Node.h"

namespace Morrowfen {

using battle::SkillPara;
using CE = ConditionEffectType;

namespace {
// Turns the entries of activeSkills into effects at different moments of a character's life.
// Passive skills write the fixed bonuses and the immunity list that the condition operations read
// later. Hit, periodic and death skills take their numbers from SkillPara and reach other
// characters through the IConditionEffect, IDamage and ICharacter interfaces, so the receiver
// applies its own immunity checks. The flag functions at the end are called by those condition
// operations to show and line up the icons.
bool IsDeadCharacter(ICharacter* c) {
    auto* b = dynamic_cast<BaseCharacter*>(c);
    return b && b->isDied;
}
}  // namespace

void BaseCharacter::ApplyPassiveSkill() {
    for (SkillType s : activeSkills) {
        switch (s) {
            case SkillType::AttackUp1:
            case SkillType::AttackUp2:
                // The bonus is assigned, not added: if both attack skills are present, the later
                // one in activeSkills wins. currentDamage is a stored result, so it must be
                // recomputed after the change.
                paraFixedAttackUp = SkillPara(s, 1);
                RecomputeDamage();
                break;
            case SkillType::SpeedMoveUp1:
            case SkillType::SpeedMoveUp2:
                paraFixedSpeedUp = SkillPara(s, 1);
                UpdateSpeedAnimator();
                break;
            case SkillType::SpeedAttackUp:
                paraFixedSpeedAttackUp = SkillPara(s, 1);
                UpdateSpeedAnimator();
                break;
            case SkillType::ImmunityPoison: immuneEffects.push_back(CE::Poison); break;
            case SkillType::ImmunitySlow: immuneEffects.push_back(CE::Slow); break;
            case SkillType::ImmunityStun: immuneEffects.push_back(CE::Stun); break;
            case SkillType::ImmunityBurn: immuneEffects.push_back(CE::Burn); break;
            case SkillType::ImmunityBlood: immuneEffects.push_back(CE::Bleed); break;
            case SkillType::ImmunityFreeze: immuneEffects.push_back(CE::Freeze); break;
            case SkillType::ImmunityEnchance: immuneEffects.push_back(CE::Enchance); break;
            // Covers these seven kinds only. KnockBack looks at isImmuneAllEffect and not at this
            // list, so a shielded character can still be shoved.
            case SkillType::GodShield:
                for (CE t : {CE::Poison, CE::Burn, CE::Bleed, CE::Enchance, CE::Slow, CE::Stun, CE::Freeze})
                    immuneEffects.push_back(t);
                break;
            default: break;
        }
    }
}

void BaseCharacter::ApplyEffectToTarget(engine::Node* target) {
    if (isDied || !target) return;
    engine::Node* source = node();
    // Both lookups serve the whole loop and either may find nothing, so each case tests the
    // pointer it uses.
    auto* cond = battle::Find<IConditionEffect>(target);
    auto* character = battle::Find<ICharacter>(target);
    for (SkillType s : activeSkills) {
        switch (s) {
            case SkillType::Knockback:
            case SkillType::HeadToss:
                if (cond) cond->KnockBack(SkillPara(s, 1));
                break;
            case SkillType::HitStun1:
                if (cond) cond->Stun(SkillPara(s, 1));
                break;
            case SkillType::HitStun2:
            case SkillType::StaffStrike:
            case SkillType::GiantStaffFall:
                // The meaning of a parameter number depends on the skill: here 2 is the chance and
                // 1 the stun time, while ThunderShock below has them the other way round.
                if (cond && battle::Roll(SkillPara(s, 2))) cond->Stun(SkillPara(s, 1));
                break;
            case SkillType::ThunderShock:
                if (cond && battle::Roll(SkillPara(s, 1))) cond->Stun(SkillPara(s, 2));
                break;
            // Parameter 1 is a health fraction the target must be under, and the chance is rolled
            // only after that. With a limit of 0.1, a target at 80 of 1000 health (0.08) qualifies
            // and one at exactly 100 does not.
            case SkillType::KnockOut1:
                // A target this very hit has killed is not killed again (its death and death skills
                // would run twice).
                if (character && !IsDeadCharacter(character) && character->GetPercentHealth() < SkillPara(s, 1) &&
                    battle::RollStrict(SkillPara(s, 2)))
                    character->Dead();
                break;
            case SkillType::BonusDamageCaveman:
            case SkillType::BonusDamageDragon:
            case SkillType::BonusDamageForest: {
                const FractionType f = s == SkillType::BonusDamageCaveman  ? FractionType::CaveMan
                                       : s == SkillType::BonusDamageDragon ? FractionType::Dragon
                                                                           : FractionType::Forest;
                // The bonus is a TakeDamage call of its own, worked out from baseDamage, so attack
                // boosts do not raise it.
                if (character && character->Fraction() == f)
                    if (auto* d = battle::Find<IDamage>(target)) d->TakeDamage(baseDamage * SkillPara(s, 1));
                break;
            }
            case SkillType::Poison1:
            case SkillType::PrickleFang:
            case SkillType::Blood1:
            case SkillType::Blood2:
                if (cond && battle::Roll(SkillPara(s, 1))) cond->Poison(source, currentDamage * 2.f, SkillPara(s, 2));
                break;
            case SkillType::BurnTarget1:
                // currentDamage includes the attack boosts. At 200 the burn is worth 300 in total,
                // which a BaseCharacter target spreads over its ticks and caps at 30% of its
                // maximum health.
                if (cond && battle::Roll(SkillPara(s, 1))) cond->Burn(source, currentDamage * 1.5f, SkillPara(s, 2));
                break;
            case SkillType::BurningOnDead:
                if (cond) cond->Burn(source, currentDamage * 1.5f, SkillPara(s, 2));
                break;
            case SkillType::Slow1:
            case SkillType::Slow2:
                if (cond && battle::Roll(SkillPara(s, 1))) cond->Slow(SkillPara(s, 2), SkillPara(s, 3));
                break;
            case SkillType::Enchance1:
                if (cond && battle::Roll(SkillPara(s, 1))) cond->Enchane(SkillPara(s, 2));
                break;
            case SkillType::Enchance2:
                // Counts the attack in progress through the + 1: with a parameter of 4, the charm
                // falls due when cntAttack is 3, 7 and so on. The cast drops any fraction of the
                // parameter.
                if (cond && battle::IsMultiple(cntAttack + 1, static_cast<int>(SkillPara(s, 1))))
                    cond->Enchane(SkillPara(s, 2));
                break;
            default: break;
        }
    }
}

bool BaseCharacter::CheckFrequencySkill() {
    auto* gm = battle::Gameplay();
    // The single heal is tested first and returns, so when both heals fall due on the same attack
    // only this one runs.
    if (HasSkill(SkillType::HealingSingle) &&
        battle::IsMultiple(cntAttack + 1, static_cast<int>(SkillPara(SkillType::HealingSingle, 3)))) {
        PlayModelState("HealingSingle");
        if (gm)
            if (auto* c = battle::Find<IConditionEffect>(gm->GetLowestHpChar(isPlayerSide)))
                c->Healing(SkillPara(SkillType::HealingSingle, 2));
        // True means the healing animation has been started, even if no one was found to heal.
        return true;
    }
    if (HasSkill(SkillType::HealingDouble) &&
        battle::IsMultiple(cntAttack + 1, static_cast<int>(SkillPara(SkillType::HealingDouble, 3)))) {
        PlayModelState("HealingDouble");
        if (gm) {
            const auto list = gm->SideList(isPlayerSide);  // a copy: a heal must not reshape the walk
            const float p = SkillPara(SkillType::HealingDouble, 2);
            // Heals at most the first two entries in list order, without comparing their health; a
            // shorter list just ends the loop sooner.
            for (size_t i = 0; i < list.size() && i < 2; ++i)
                if (auto* c = battle::Find<IConditionEffect>(list[i])) c->Healing(p);
        }
        return true;
    }
    return false;
}

void BaseCharacter::ApplySkillOnDead() {
    engine::Node* source = node();
    const glm::vec2 origin = Position2D();
    // Walking a copy keeps the loop valid even if one of the effects leads to a change of
    // activeSkills.
    const std::vector<SkillType> skills = activeSkills;
    for (SkillType s : skills) {
        if (s == SkillType::FullEnergy) {
            battle::FillPlayerEnergy(10);
            continue;
        }
        // Decides which skills pay for a sweep. A new area skill must be added both here and to
        // the switch below, or it will have no effect.
        const bool area = s == SkillType::BurningOnDead || s == SkillType::PoisonOnDead || s == SkillType::StunOnDead ||
                          s == SkillType::SlowOnDead || s == SkillType::EnchanceOnDead || s == SkillType::HealingOnDead;
        if (!area) continue;
        // The same r is passed for both sizes of the sweep, so a larger parameter widens it and
        // lengthens it together. There is no roll: whatever the sweep finds gets the effect.
        const float r = SkillPara(s, 1, 1.f);
        for (engine::Node* hit : battle::SweepAll(origin, r, Facing(), r, EnemyMask())) {
            auto* cond = battle::Find<IConditionEffect>(hit);
            if (!cond) continue;
            switch (s) {
                case SkillType::BurningOnDead: cond->Burn(source, currentDamage * 2.f, SkillPara(s, 2)); break;
                case SkillType::PoisonOnDead: cond->Poison(source, currentDamage * 2.f, SkillPara(s, 2)); break;
                case SkillType::StunOnDead: cond->Stun(SkillPara(s, 2)); break;
                case SkillType::SlowOnDead: cond->Slow(SkillPara(s, 2), SkillPara(s, 3)); break;
                case SkillType::EnchanceOnDead: cond->Enchane(SkillPara(s, 2)); break;
                case SkillType::HealingOnDead:
                    if (battle::Find<ICharacter>(hit)) cond->Healing(SkillPara(s, 2));
                    break;
                default: break;
            }
        }
    }
}

void BaseCharacter::SpawnBaseEffectOnDead() {
    // The sign of the x scale is dropped so that the explosion is not mirrored: a scale of -1.5
    // gives 1.5 on all three axes.
    const float k = std::abs(node()->localScale().x);
    for (SkillType s : activeSkills) {
        // Has no value until a branch below sets it; the last branch must therefore leave with
        // continue before fx is read.
        PrefabName fx;
        if (s == SkillType::BurningOnDead) {
            fx = PrefabName::EffectExplosionFire;
        } else if (s == SkillType::PoisonOnDead) {
            fx = PrefabName::EffectExplosionPoison;
        } else {
            if (s == SkillType::FullEnergy) battle::FillPlayerEnergy(10);
            continue;
        }
        if (engine::Node* e = battle::Spawn(battle::Prefab(fx), node()->position())) e->SetLocalScale({k, k, k});
    }
}

// ---------------------------------------------------------------- flags

void BaseCharacter::ChangeFlagEffect(ConditionEffectType type, bool isActive) {
    // A type without an entry here changes no flag. The flags are lined up again after each call,
    // because showing or hiding one shifts its neighbours.
    for (auto& [t, flag] : dictFlagEffects)
        if (t == type) flag->SetActive(isActive);
    AlignFlagEffect();
}

void BaseCharacter::AlignFlagEffect() {
    using TalvexFramework::GameConfig;
    // Counted in a pass of its own, because FlagPosition needs the final number of flags before
    // the first one can be placed.
    int shown = 0;
    for (auto& [t, flag] : dictFlagEffects)
        if (t != CE::Stun && flag->activeSelf()) ++shown;
    int index = 0;
    for (auto& [t, flag] : dictFlagEffects) {
        // The stun flag is left out of both passes and keeps its own position. Hidden flags do not
        // use up an index, so the row has no gaps: with poison, stun and slow showing, shown is 2
        // and the other two get 0 and 1, in the order of dictFlagEffects.
        if (t == CE::Stun || !flag->activeSelf()) continue;
        flag->SetLocalPosition(battle::FlagPosition(index++, shown, GameConfig::maxEffectInRow,
                                                    GameConfig::spacingFlagEffect.x, GameConfig::spacingFlagEffect.y));
    }
}

}  // namespace Morrowfen
