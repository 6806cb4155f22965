// On-hit skills at their edges: the finisher's health threshold, and a target the hit itself killed.
#include <gtest/gtest.h>

#include "BattleFixture.h"

using namespace battle_test;
using namespace Morrowfen;

namespace {
// A still cave brute with only the finisher (below 30 %, always once below), and a still target
// with 1000 health (Health 10 x base health 100 below campaign level 10).
DataPatch Finisher() {
    return DataPatch()
        .Skills("CaveMan1", {"KnockOut1"})
        .Skill("KnockOut1", "para1", "0.3")
        .Skill("KnockOut1", "para2", "2")
        .Character("CaveMan1", "MovementSpeed", "0")
        .Skills("Chomper", {})
        .Character("Chomper", "MovementSpeed", "0")
        .Character("Chomper", "Range", "0.01")
        .Character("Chomper", "Health", "10")
        .Rarity("common", 0, "baseHealth", "100");
}
}  // namespace

TEST(Skills, FinisherKillsOnlyBelowItsThresholdAndNeverTheDead) {
    struct Case {
        float damageFirst;  // taken before the finisher looks at the target
        bool killed;
        int deaths;  // deaths announced in all
    };
    const Case cases[] = {
        {700.f, false, 0},   // exactly 30 %: not strictly below
        {600.f, false, 0},   // 40 %
        {701.f, true, 1},    // just below 30 %
        {1000.f, true, 1},   // already dead: no second death
    };
    for (const Case& c : cases) {
        BattleFixture f(Finisher());
        auto* hitter = f.Spawn(CharacterID::CaveMan1, true, -5.f);
        auto* target = f.Spawn(CharacterID::Chomper, false, 5.f);
        ASSERT_FLOAT_EQ(target->maxHealth, 1000.f);
        int deaths = 0;
        f.events.onCharacterDead.Add(&deaths, [&](engine::Node*) { ++deaths; });
        target->TakeDamage(c.damageFirst);
        hitter->ApplyEffectToTarget(target->node());
        EXPECT_EQ(target->isDied, c.killed) << c.damageFirst;
        EXPECT_EQ(deaths, c.deaths) << c.damageFirst;
    }
}

TEST(Skills, AFinishingBlowOnADeathSkillCarrierFiresItsDeathSkillsOnce) {
    // The sugar beet fills the player's meter when it dies; killed by the hit, the finisher must not
    // kill it a second time.
    BattleFixture f(Finisher()
                        .Character("CaveMan1", "Range", "1")
                        .Skills("SugarBeet", {"FullEnergy"})
                        .Character("SugarBeet", "MovementSpeed", "0")
                        .Character("SugarBeet", "Range", "0.01")
                        .Character("SugarBeet", "Health", "0.001"));
    auto* hitter = f.Spawn(CharacterID::CaveMan1, true, 0.f);
    auto* beet = f.Spawn(CharacterID::SugarBeet, false, 1.2f);
    int deaths = 0;
    f.events.onCharacterDead.Add(&deaths, [&](engine::Node*) { ++deaths; });
    hitter->DirectAttack();
    EXPECT_TRUE(beet->isDied);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(f.fillEnergyCalls, 2);  // its two death steps, each once
}
