// Rules of the combat core that decide fights: reach of the probe and of the melee hit, the attack
// interval, health and death, knock-backs between the towers, and what a pooled character keeps.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/roster/MeleeControllers.h"
#include "battle/roster/SunGodRaController.h"
#include "core/StaticVariable.h"
#include "engine/physics/Collider2D.h"

using namespace battle_test;
using namespace Morrowfen;

namespace {
// Half the width of a character's collider at the battle scale (0.8 x 1.2 / 2).
constexpr float kHalf = 0.48f;

// A target that never moves nor reaches anyone, with plenty of health.
DataPatch Dummy(DataPatch p, const std::string& id) {
    return p.Character(id, "MovementSpeed", "0").Character(id, "Range", "0.01").Character(id, "Health", "1000");
}
}  // namespace

TEST(Combat, ProbeStopsAtRangeAndTheMeleeHitReachesTwoTenthsFurther) {
    BattleFixture f(Dummy(DataPatch().Skills("CaveMan1", {}).Character("CaveMan1", "Range", "1.2"), "Chomper"));
    auto* walker = f.Spawn(CharacterID::CaveMan1, true, -5.f);
    auto* target = f.Spawn(CharacterID::Chomper, false, 0.f);
    ASSERT_TRUE(f.StepUntil([&] { return walker->cntAttack > 0; }, 10.0));
    const float gap = target->node()->position().x - kHalf - walker->node()->position().x;
    EXPECT_LE(gap, 1.2f + 1e-4f);
    EXPECT_GT(gap, 1.2f - 0.05f);  // one frame of walking at most

    // Standing still, the blow lands 1.3 away but not 1.5 away.
    BattleFixture g(Dummy(DataPatch().Skills("CaveMan1", {}).Character("CaveMan1", "Range", "1.2").Character(
                              "CaveMan1", "MovementSpeed", "0"),
                          "Chomper"));
    auto* hitter = g.Spawn(CharacterID::CaveMan1, true, 0.f);
    auto* near = g.Spawn(CharacterID::Chomper, false, kHalf + 1.3f);
    const float full = near->health();
    hitter->DirectAttack();
    EXPECT_FLOAT_EQ(near->health(), full - hitter->currentDamage);
    near->node()->SetPosition({kHalf + 1.5f, 0.f, 0.f});
    hitter->DirectAttack();
    EXPECT_FLOAT_EQ(near->health(), full - hitter->currentDamage);
}

TEST(Combat, MeleeHitsOnlyTheFirstEnemyInReach) {
    BattleFixture f(Dummy(DataPatch().Skills("CaveMan1", {}).Character("CaveMan1", "MovementSpeed", "0"), "Chomper"));
    auto* hitter = f.Spawn(CharacterID::CaveMan1, true, 0.f);
    auto* first = f.Spawn(CharacterID::Chomper, false, kHalf + 0.3f);
    auto* second = f.Spawn(CharacterID::Chomper, false, kHalf + 0.6f);
    const float full = second->health();
    hitter->DirectAttack();
    EXPECT_LT(first->health(), full);
    EXPECT_FLOAT_EQ(second->health(), full);
}

TEST(Combat, AttackIntervalAddsTheSpecialsExtraDelayOnceThenClearsIt) {
    // Every second attack of the sun god calls an ally (1.5 s more); the others are 1.2 s apart.
    BattleFixture f(DataPatch()
                        .Skills("SunGod", {"RevivalPower"})
                        .Skill("RevivalPower", "para1", "2")
                        .Character("SunGod", "AttackSpeed", "1.2")
                        .Character("SunGod", "MovementSpeed", "0"));
    auto* god = f.Spawn(CharacterID::SunGod, true, 5.f);  // the enemy tower's face is 4 away
    std::vector<double> starts;
    int seen = 0;
    f.StepUntil([&] {
        if (god->cntAttack != seen) {
            seen = god->cntAttack;
            starts.push_back(f.Now());
        }
        return starts.size() >= 4;
    }, 20.0);
    ASSERT_EQ(starts.size(), 4u);
    // The countdown ends on a frame and the probe runs on the frame after: a few frames late at most.
    const double dt = 1.0 / 60.0;
    const double plain = starts[1] - starts[0];
    EXPECT_GE(plain, 1.2 - 1e-9);
    EXPECT_LE(plain, 1.2 + 4 * dt);
    EXPECT_NEAR(starts[2] - starts[1], plain + 1.5, 1.5 * dt);
    EXPECT_NEAR(starts[3] - starts[2], plain, 1.5 * dt);
}

TEST(Combat, HealthBonusesAndDeathHappenOnce) {
    // Health 10 x base health 50: 750 on the player's side, 500 for the opponent below level 10.
    DataPatch p = DataPatch().Character("CaveMan1", "Health", "10").Rarity("common", 0, "baseHealth", "50");
    {
        BattleFixture f(p, {.levelCampain = 9});
        EXPECT_FLOAT_EQ(f.Spawn(CharacterID::CaveMan1, true, -5.f)->maxHealth, 750.f);
        EXPECT_FLOAT_EQ(f.Spawn(CharacterID::CaveMan1, false, 5.f)->maxHealth, 500.f);
    }
    BattleFixture f(p, {.levelCampain = 10});
    auto* c = f.Spawn(CharacterID::CaveMan1, false, 5.f, 0, 0.5f);
    EXPECT_FLOAT_EQ(c->maxHealth, 750.f);
    EXPECT_FLOAT_EQ(c->health(), 375.f);
    int deaths = 0;
    f.events.onCharacterDead.Add(&deaths, [&](engine::Node*) { ++deaths; });
    c->TakeDamage(10000.f);
    c->TakeDamage(10.f);
    EXPECT_EQ(c->health(), 0.f);
    EXPECT_TRUE(c->isDied);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(f.gm->enemiesAlive.empty());

    auto* none = f.Spawn(CharacterID::CaveMan1, true, -5.f, 0, 0.f);
    EXPECT_TRUE(none->isDied);
    const float x = none->node()->position().x;
    f.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(none->node()->position().x, x);  // a character summoned dead does not walk
}

TEST(Combat, StoppedCharacterNeitherWalksNorCountsDownItsAttack) {
    BattleFixture f(DataPatch().Skills("CaveMan1", {}));
    auto* c = f.Spawn(CharacterID::CaveMan1, true, -5.f);
    f.Step(2);
    c->Stun(1.f);
    const float x = c->node()->position().x;
    f.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(c->node()->position().x, x);
    EXPECT_FLOAT_EQ(c->scaleTime, 0.f);
    f.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(c->scaleTime, 1.f);
    f.Step(3);
    EXPECT_GT(c->node()->position().x, x);
}

TEST(Combat, KnockBackIsClampedBetweenTheTowers) {
    BattleFixture f(Dummy(DataPatch().Skills("Chomper", {}), "Chomper"));
    auto* mine = f.Spawn(CharacterID::Chomper, true, -9.f);
    auto* theirs = f.Spawn(CharacterID::Chomper, false, 9.5f);
    mine->KnockBack(5.f);
    theirs->KnockBack(5.f);
    EXPECT_TRUE(mine->isPause);
    f.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(mine->node()->position().x, -10.f);
    EXPECT_FLOAT_EQ(theirs->node()->position().x, 10.f);
    EXPECT_FALSE(mine->isPause);
    auto* mid = f.Spawn(CharacterID::Chomper, false, 0.f);
    mid->KnockBack(2.f);
    f.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(mid->node()->position().x, 2.f);  // away from the player's tower, back toward its own
}

TEST(Combat, PooledCharacterStartsANewLifeWithoutThePreviousLifesPassives) {
    // Level 1 unlocks stun immunity and the attack-speed bonus; level 0 has neither.
    BattleFixture f(DataPatch().Character("CaveMan1", "skillsLevelUnlock", "(ImmunityStun:2),(SpeedAttackUp:2)"));
    auto* first = f.Spawn(CharacterID::CaveMan1, true, -5.f, 1);
    first->Stun(1.f);
    EXPECT_EQ(first->totalThreadStop(), 0);
    EXPECT_GT(first->paraFixedSpeedAttackUp, 0.f);
    first->isImmortal = first->isImmuneAllEffect = true;  // as a special move switches them
    engine::Node* obj = first->node();
    first->OnExitGameplay();
    auto* again = f.Spawn(CharacterID::CaveMan1, true, -5.f, 0);
    ASSERT_EQ(again->node(), obj);  // the same pooled object
    EXPECT_TRUE(again->immuneEffects.empty());
    EXPECT_FLOAT_EQ(again->paraFixedSpeedAttackUp, 0.f);
    EXPECT_FALSE(again->isImmortal);
    EXPECT_FALSE(again->isImmuneAllEffect);
    again->Stun(1.f);
    EXPECT_EQ(again->totalThreadStop(), 1);
}

TEST(Combat, LivingListsForgetTheCharactersOfAnEarlierBattle) {
    BattleFixture f(DataPatch(), {.startBattle = true});
    f.Spawn(CharacterID::CaveMan1, true, -5.f);
    f.Spawn(CharacterID::Chomper, false, 5.f);
    ASSERT_EQ(f.gm->alliesAlive.size(), 1u);
    f.events.onExitGameplay.Raise();
    f.gm->node()->SetActive(true);
    f.gm->EnterGame(false);
    EXPECT_TRUE(f.gm->alliesAlive.empty());
    EXPECT_TRUE(f.gm->enemiesAlive.empty());
    EXPECT_EQ(f.gm->GetRandomCharAlive(true), nullptr);
    EXPECT_EQ(f.gm->GetLowestHpChar(false), nullptr);
}

TEST(Combat, DeadCharacterReturnsToThePoolOneSecondAfterItsDeathAnimation) {
    BattleFixture f(DataPatch().Skills("CaveMan1", {}));
    auto* c = f.Spawn(CharacterID::CaveMan1, true, -5.f);
    c->TakeDamage(1e6f);
    f.StepSeconds(0.6 + 0.9);  // death animation 0.6 s, then 1 s
    EXPECT_TRUE(c->node()->activeSelf());
    f.StepSeconds(0.2);
    EXPECT_FALSE(c->node()->activeSelf());
}

TEST(Combat, EndOfBattleStopsTheLivingAndLetsTheDyingFinish) {
    BattleFixture f(DataPatch().Skills("CaveMan1", {}));
    auto* walker = f.Spawn(CharacterID::CaveMan1, true, -5.f);
    auto* dying = f.Spawn(CharacterID::CaveMan1, true, -6.f);
    dying->TakeDamage(1e6f);
    f.Step(2);
    f.events.onEndGame.Raise(true);
    const float x = walker->node()->position().x;
    f.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(walker->node()->position().x, x);
    EXPECT_FALSE(dying->node()->activeSelf());
}
