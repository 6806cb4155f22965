// Timed conditions: damage over time and its tick counts, stuns, slows, charm, and the flags.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleMath.h"
#include "core/GameConfig.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"

using namespace battle_test;
using namespace Morrowfen;

namespace {
// A still, unarmed opponent with 600 health (Health 6 x base health 100 below campaign level 10).
DataPatch Target() {
    // Speed 0 and range 0.01 keep it in place and out of fights, so a change in health can be
    // traced to the condition under test. An opponent gets no health bonus at the fixture's
    // default campaign level 0, so 6 x 100 stays 600.
    return DataPatch()
        .Skills("Chomper", {})
        .Character("Chomper", "MovementSpeed", "0")
        .Character("Chomper", "Range", "0.01")
        .Character("Chomper", "Health", "6")
        .Rarity("common", 0, "baseHealth", "100");
}
}  // namespace

TEST(Conditions, PoisonTicksEveryTenthOfASecondCappedAtThirtyPercentAndNeverStacks) {
    BattleFixture f(Target());
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    ASSERT_FLOAT_EQ(t->maxHealth, 600.f);
    // The cap is 30% of 600, which is 180. Spread over 20 ticks of 0.1 s that makes 9 a tick,
    // however large the damage asked for.
    t->Poison(nullptr, 1000.f, 2.f);
    EXPECT_FLOAT_EQ(t->health(), 591.f);  // the first tick falls at once
    std::vector<float> seen{t->health()};
    // 150 frames are 2.5 s, half a second more than the poison lasts, so a queued second dose
    // would show up as extra entries in seen.
    for (int i = 0; i < 150; ++i) {
        if (i == 30) t->Poison(nullptr, 1000.f, 2.f);  // ignored, not queued
        f.Step();
        if (t->health() != seen.back()) seen.push_back(t->health());
    }
    // The list starts with the value after the first tick, so 20 entries stand for 20 ticks but
    // give only 19 differences: 591 - 19 x 9 = 420.
    ASSERT_EQ(seen.size(), 20u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i - 1] - seen[i], 9.f, 1e-3f);
    EXPECT_NEAR(t->health(), 420.f, 1e-3f);
    EXPECT_TRUE(t->poisonThreads.empty());
    EXPECT_FALSE(t->trContainFlagEffect->Find("poison")->activeSelf());
}

TEST(Conditions, TickCountsRoundHalvesToEven) {
    struct Case {
        float seconds;
        int ticks;
    };
    // 0.25 s is 2.5 ticks and goes down to 2, while 0.35 s is 3.5 and goes up to 4. Half a tick
    // (0.05 s) gives none.
    for (Case c : {Case{0.25f, 2}, Case{0.35f, 4}, Case{2.f, 20}, Case{0.04f, 0}, Case{0.05f, 0}, Case{0.15f, 2}})
        EXPECT_EQ(battle::TickCount(c.seconds, 0.1f), c.ticks) << c.seconds;

    BattleFixture f(Target());
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    t->Burn(nullptr, 100.f, 0.35f);  // 4 ticks of 25
    f.StepSeconds(0.5);
    EXPECT_NEAR(t->health(), 500.f, 1e-3f);
    // No ticks at all: nothing dealt, and the next burn is not blocked by the empty one.
    t->Burn(nullptr, 100.f, 0.04f);
    EXPECT_TRUE(t->burnThreads.empty());
    // 0.25 s rounds to 2 ticks of 50. The total is divided by the rounded count, so the whole 100
    // still arrives and 500 becomes 400.
    t->Burn(nullptr, 100.f, 0.25f);
    f.StepSeconds(0.3);
    EXPECT_NEAR(t->health(), 400.f, 1e-3f);
}

TEST(Conditions, StunIsNotExtendedAndImmunitiesHold) {
    // A skill marked 1 is already unlocked at Spawn's default level 0, so this character is immune
    // from the moment it appears.
    BattleFixture f(Target().Character("CaveMan1", "skillsLevelUnlock", "(ImmunityStun:1)"));
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    t->Stun(1.f);
    f.StepSeconds(0.5);
    // Had this call restarted the stun, it would last until 1.5 s. The check at 1.05 s finds it
    // over, and the count of 1 just after the call shows that the two did not stack either.
    t->Stun(1.f);
    EXPECT_EQ(t->totalThreadStop(), 1);
    f.StepSeconds(0.55);
    EXPECT_EQ(t->totalThreadStop(), 0);
    EXPECT_FLOAT_EQ(t->scaleTime, 1.f);

    auto* immune = f.Spawn(CharacterID::CaveMan1, false, 3.f);
    immune->Stun(1.f);
    EXPECT_EQ(immune->totalThreadStop(), 0);
    immune->isImmuneAllEffect = true;
    immune->Poison(nullptr, 100.f, 1.f);
    EXPECT_TRUE(immune->poisonThreads.empty());
}

TEST(Conditions, StunRunsOnRealTimeAndCharmOnGameTime) {
    BattleFixture f(Target());
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    t->Stun(0.5f);
    t->Enchane(0.5f);
    // With the scale at zero the steps still advance real time but no game time: 0.6 s outlasts
    // the stun of 0.5 s, while the charm has counted nothing and needs the second 0.6 s below.
    engine::Time::SetTimeScale(0.f);  // paused
    f.StepSeconds(0.6);
    EXPECT_EQ(t->totalThreadStop(), 0);  // the stun ran out regardless
    EXPECT_TRUE(t->isPlayerSide);        // the charm waits for the game
    engine::Time::SetTimeScale(1.f);
    f.StepSeconds(0.6);
    EXPECT_FALSE(t->isPlayerSide);
}

TEST(Conditions, AWeakerSlowIsIgnoredAStrongerOneReplacesAndRestarts) {
    BattleFixture f(Target());
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    // The first argument is the time scale that results, so the smaller number is the stronger
    // slow: 0.7 leaves 0.5 in place, 0.3 replaces it.
    t->Slow(0.5f, 2.f);
    t->Slow(0.7f, 2.f);
    EXPECT_FLOAT_EQ(t->scaleTime, 0.5f);
    f.StepSeconds(1.0);
    t->Slow(0.3f, 2.f);
    EXPECT_FLOAT_EQ(t->scaleTime, 0.3f);
    // The second slow began at 1 s and runs to 3 s. This check falls at 2.5 s, where the first
    // slow's timer (due at 2 s) must not have restored the speed; the next one, at 3.1 s, finds it
    // back at 1.
    f.StepSeconds(1.5);  // past the first slow's end
    EXPECT_FLOAT_EQ(t->scaleTime, 0.3f);
    f.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(t->scaleTime, 1.f);
    // While stopped no slow applies; the end of the stop also ends a slow early.
    t->Stun(0.5f);
    t->Slow(0.4f, 3.f);
    EXPECT_FLOAT_EQ(t->scaleTime, 0.f);
    t->Stun(0.f);
}

// Counted from the first charm, the second one flips the side back at 0.5 s and the first timer
// flips it again at 2 s. The check at 5.1 s shows that no further switch follows, although the
// second charm's two seconds have also passed by then.
TEST(Conditions, CharmedTwiceReturnsAtOnceThenTheFirstTimerSwitchesItForGood) {
    BattleFixture f(Target());
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    t->Enchane(2.f);
    EXPECT_TRUE(t->isPlayerSide);
    EXPECT_EQ(t->node()->layer(), engine::Layers::PlayerArmy);
    EXPECT_FLOAT_EQ(t->node()->localScale().z, 1.2f);  // turned to face its former allies
    f.StepSeconds(0.5);
    t->Enchane(2.f);
    EXPECT_FALSE(t->isPlayerSide);
    EXPECT_TRUE(t->trContainFlagEffect->Find("enchance")->activeSelf());
    f.StepSeconds(1.6);
    EXPECT_TRUE(t->isPlayerSide);
    EXPECT_EQ(t->mCollider2D->node()->layer(), engine::Layers::PlayerArmy);
    f.StepSeconds(3.0);
    EXPECT_TRUE(t->isPlayerSide);
    EXPECT_FALSE(t->trContainFlagEffect->Find("enchance")->activeSelf());
}

TEST(Conditions, FlagsLayOutInRowsOfThreeAndTheStunFlagKeepsItsPlace) {
    using TalvexFramework::GameConfig;
    BattleFixture f(Target());
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    auto flag = [&](const char* n) { return t->trContainFlagEffect->Find(n); };
    // Taken before any flag is shown, to compare with the position after the others have been laid
    // out.
    const glm::vec3 stunAt = flag("stun")->localPosition();
    t->ChangeFlagEffect(ConditionEffectType::Poison, true);
    t->ChangeFlagEffect(ConditionEffectType::Slow, true);
    t->ChangeFlagEffect(ConditionEffectType::Stun, true);
    t->ChangeFlagEffect(ConditionEffectType::Burn, true);
    // Registration order: poison, slow, burn.
    EXPECT_NEAR(flag("poison")->localPosition().z, 0.975f, 1e-5f);
    // Slots are 0.65 apart. Stun was switched on before burn, yet burn gets the third slot at
    // 2.275, so the stun flag uses none up.
    EXPECT_NEAR(flag("slow")->localPosition().z, 1.625f, 1e-5f);
    EXPECT_NEAR(flag("burn")->localPosition().z, 2.275f, 1e-5f);
    EXPECT_EQ(flag("stun")->localPosition(), stunAt);
    // Slots follow registration order, not the order of switching on: healing, shown last, takes
    // poison's 0.975 and pushes burn to index 3, the start of a second row at y = 0.65.
    t->ChangeFlagEffect(ConditionEffectType::Healing, true);  // first in order: four flags now
    EXPECT_NEAR(flag("healing")->localPosition().z, 0.975f, 1e-5f);
    EXPECT_NEAR(flag("burn")->localPosition().y, 0.65f, 1e-5f);
    EXPECT_NEAR(flag("burn")->localPosition().z, 0.65f, 1e-5f);
    const glm::vec3 fifth = battle::FlagPosition(4, 5, 3, 0.65f, 0.65f);  // second row of two: k = 3 - 2
    EXPECT_NEAR(fifth.y, 0.65f, 1e-5f);
    EXPECT_NEAR(fifth.z, 0.325f + 0.65f, 1e-5f);
}

TEST(Conditions, HealingIsCappedAndTimedBoostsOnlyGrow) {
    BattleFixture f(Target());
    auto* t = f.Spawn(CharacterID::Chomper, false, 0.f);
    t->TakeDamage(100.f);
    // The argument is a fraction of maximum health: 0.1 x 600 = 60 lifts 500 to 560. A tenth of
    // the current health would give 550.
    t->Healing(0.1f);
    EXPECT_FLOAT_EQ(t->health(), 560.f);
    t->Healing(1.f);
    EXPECT_FLOAT_EQ(t->health(), 600.f);
    t->AttackUp(0.5f, 1.f);
    // The weaker boost neither adds to the first (1.7) nor replaces it (1.2), so the damage stays
    // at 1.5 times the base.
    t->AttackUp(0.2f, 1.f);
    EXPECT_FLOAT_EQ(t->currentDamage, t->baseDamage * 1.5f);
    f.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(t->currentDamage, t->baseDamage);
}
