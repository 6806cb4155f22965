// Projectiles and towers: the lob's curve and its 3-unit check, the straight shot's first hit and
// its end, the falling sun, and a tower's fall (once, with its events, progress and popup).
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BaseProjectile.h"
#include "battle/FlameGroundController.h"
#include "battle/SunProjectile.h"
#include "core/StaticVariable.h"
#include "engine/tween/Tweens.h"
#include "persistence/PrefsMgr.h"
#include "pool/SimplePool.h"

using namespace battle_test;
using namespace Morrowfen;
using TalvexFramework::PrefsMgr;
using TalvexFramework::StaticVariable;

namespace {
// Makes a character passive: no skills, no movement, hardly any range, and enough health to
// survive the hits. Any health lost in a test then comes from the projectile under test. The patch
// goes in and out by value, so calls can be nested for several characters.
DataPatch Still(DataPatch p, const std::string& id) {
    return p.Skills(id, {}).Character(id, "MovementSpeed", "0").Character(id, "Range", "0.01").Character(id, "Health", "1000");
}

// Takes the projectile from its prefab and places it, but does not launch it; the caller has to
// follow with one of the Move calls.
BaseProjectile* Shot(BattleFixture& f, PrefabName name, glm::vec3 at) {
    engine::Node* n = Morrowfen::battle::Spawn(f.prefabs->GetPrefab(name), at);
    return n->GetComponent<BaseProjectile>();
}
}  // namespace

TEST(Projectiles, LobFliesThroughTheRaisedMidpointAndHitsOnlyWithinThreeUnits) {
    // The waypoints leave out the start: first the midpoint (4, 0, 0) raised by 2, then the target
    // itself.
    const auto way = BaseProjectile::LobWaypoints({0, 0, 0}, {8, 0, 0});
    ASSERT_EQ(way.size(), 2u);
    EXPECT_EQ(way[0], glm::vec3(4, 2, 0));
    EXPECT_EQ(way[1], glm::vec3(8, 0, 0));

    BattleFixture f(Still(Still(DataPatch(), "Chomper"), "CaveMan2"));
    auto* caster = f.Spawn(CharacterID::CaveMan2, true, -8.f);
    auto* stays = f.Spawn(CharacterID::Chomper, false, 0.f);
    auto* flees = f.Spawn(CharacterID::Chomper, false, 4.f);
    const float full = stays->health();
    Shot(f, PrefabName::ProjectileStone, {-8.f, 1.f, 0.f})->MoveParabol(caster, 10.f, stays->node(), true);
    Shot(f, PrefabName::ProjectileStone, {-8.f, 1.f, 0.f})->MoveParabol(caster, 10.f, flees->node(), true);
    // The move comes after the launch, so the stone still lands near x = 4. The distance to the
    // target, 7.5 - 4 = 3.5, is beyond the 3-unit check, and the hit is dropped.
    flees->node()->SetPosition({7.5f, 0.f, 0.f});  // 3.5 units from where it was aimed at
    f.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(stays->health(), full - caster->currentDamage);
    EXPECT_FLOAT_EQ(flees->health(), full);
    // Both stones are back in the pool, the one that hit as well as the one that missed.
    EXPECT_EQ(f.ActiveCount(PrefabName::ProjectileStone), 0);
}

TEST(Projectiles, StraightShotHitsOnlyTheFirstOfTwoAndAShotThatMeetsNothingGoesBack) {
    BattleFixture f(Still(Still(DataPatch(), "Chomper"), "HypnosisMushroom"));
    auto* caster = f.Spawn(CharacterID::HypnosisMushroom, true, -9.f);
    auto* first = f.Spawn(CharacterID::Chomper, false, -2.f);
    auto* second = f.Spawn(CharacterID::Chomper, false, -1.f);
    const float full = first->health();
    Shot(f, PrefabName::ProjectileMushroom, {-8.f, 0.5f, 0.f})->MoveStraight(caster, 10.f, {1, 0, 0}, true);
    // At speed 10 the first target, 6 units away, is reached after about 0.6 s and the second
    // would be after 0.7 s. Waiting 1.5 s gives a shot that passed through time to hurt the second
    // as well.
    f.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(first->health(), full - caster->currentDamage);
    EXPECT_FLOAT_EQ(second->health(), full);
    EXPECT_EQ(f.ActiveCount(PrefabName::ProjectileMushroom), 0);

    // Aimed at the empty side of the lane, it flies 30 units (3 s at 10) and then returns to the pool.
    BaseProjectile* lost = Shot(f, PrefabName::ProjectileMushroom, {-8.f, 0.5f, 0.f});
    lost->MoveStraight(caster, 10.f, {-1, 0, 0}, true);
    // 2.8 s is about 28 units of flight, still short of the limit; the 0.4 s that follow bring it
    // to about 32, past it.
    f.StepSeconds(2.8);
    EXPECT_TRUE(lost->node()->activeSelf());
    f.StepSeconds(0.4);
    EXPECT_FALSE(lost->node()->activeSelf());
}

TEST(Projectiles, FallingSunWithNoEnemyAheadBurnsTheGroundAtTheOrigin) {
    BattleFixture f(Still(DataPatch(), "SunGod"));
    auto* god = f.Spawn(CharacterID::SunGod, false, 9.f);  // faces -x: nothing but the player's tower far away
    // The tower would otherwise be a possible target on the side the caster faces. From x = 9 it
    // is now 49 units away.
    f.towerPlayer->node()->SetPosition({-40.f, 0.f, 0.f});
    // The static_cast is unchecked: it relies on the CruseSun prefab carrying a SunProjectile.
    auto* sun = static_cast<SunProjectile*>(Shot(f, PrefabName::CruseSun, {9.f, 1.f, 0.f}));
    sun->MoveOtherOrbit(god, 36.f, false);
    ASSERT_TRUE(f.StepUntil([&] { return !sun->node()->activeSelf(); }, 5.0));
    ASSERT_EQ(f.ActiveCount(PrefabName::FlameGround), 1);
    engine::Node* ground = TalvexFramework::SimplePool::GetLastActiveobj(f.prefabs->GetPrefab(PrefabName::FlameGround));
    ASSERT_NE(ground, nullptr);
    // With nothing to aim at, the sun comes down at x = 0 and not below its caster at x = 9.
    EXPECT_NEAR(ground->position().x, 0.f, 1e-4f);
    EXPECT_NEAR(ground->position().y, 0.f, 1e-4f);
}

// Runs the same throw twice, the second time with the caster charmed between aim and landing. The
// direction of the sweep has to follow the facing at landing, not the one at launch.
TEST(Projectiles, FallingSunSweepsAlongItsCastersFacingWhenItLands) {
    for (const bool charmed : {false, true}) {
        SCOPED_TRACE(charmed ? "caster charmed while the sun rises" : "caster as launched");
        BattleFixture f(Still(Still(DataPatch(), "Chomper"), "SunGod"));
        auto* god = f.Spawn(CharacterID::SunGod, true, -5.f);
        auto* aimed = f.Spawn(CharacterID::Chomper, false, 0.f);  // the only enemy ahead at the aim
        // Both wait far down the lane while the sun picks its target, so that they cannot
        // influence the aim, and are moved beside the landing point afterwards.
        auto* front = f.Spawn(CharacterID::Chomper, false, 40.f);
        auto* back = f.Spawn(CharacterID::Chomper, false, 45.f);
        f.towerEnemy->node()->SetPosition({60.f, 0.f, 0.f});  // out of the aiming ray's reach
        const float full = aimed->health();
        auto* sun = static_cast<SunProjectile*>(Shot(f, PrefabName::CruseSun, {-5.f, 1.f, 0.f}));
        sun->MoveOtherOrbit(god, 36.f, true);
        // The sun starts at x = -5 and the target stands at 0, so passing -1 shows that the aim is
        // settled. Moving the others or charming the caster earlier could change the target.
        ASSERT_TRUE(f.StepUntil([&] { return sun->node()->position().x > -1.f; }, 3.0));  // aimed, now falling
        // Beside the landing point, 2.5 units ahead and behind it along +x.
        front->node()->SetPosition({2.5f, 0.f, 0.f});
        back->node()->SetPosition({-2.5f, 0.f, 0.f});
        if (charmed) god->Enchane(10.f);
        ASSERT_TRUE(f.StepUntil([&] { return !sun->node()->activeSelf(); }, 3.0));
        // The aimed enemy is hurt in both runs, so the charm does not change whom the sun strikes.
        EXPECT_LT(aimed->health(), full);
        // Comparing booleans checks both directions at once: uncharmed, the front enemy must be
        // hurt and the back one spared; charmed, the reverse. One full value serves all three, as
        // they share the patched health.
        EXPECT_EQ(front->health() < full, !charmed);
        EXPECT_EQ(back->health() < full, charmed);
    }
}

TEST(Hazards, BurningGroundBurnsEnemiesOnlyAndReturnsToThePoolOnItsOwn) {
    BattleFixture f(Still(Still(DataPatch(), "Chomper"), "CaveMan1"));
    auto* enemy = f.Spawn(CharacterID::Chomper, false, 0.f);
    auto* ally = f.Spawn(CharacterID::CaveMan1, true, 0.5f);
    engine::Node* ground = Morrowfen::battle::Spawn(f.prefabs->GetPrefab(PrefabName::FlameGround), {0.f, 0.f, 0.f});
    ground->GetComponent<FlameGroundController>()->StartBurn(nullptr, true);
    f.Step(2);  // the sensor reports who stands in it
    // The starting values are read after the sensor's two steps, so burning during those steps
    // does not count towards the measured second.
    const float e0 = enemy->health(), a0 = ally->health();
    f.StepSeconds(1.0);
    // Ten ticks of 5% make 0.5 of the maximum health; the tolerance allows one tick more or less
    // at the edges of the interval.
    EXPECT_NEAR((e0 - enemy->health()) / enemy->maxHealth, 0.5f, 0.051f);  // 5% per 0.1 s
    EXPECT_FLOAT_EQ(ally->health(), a0);
    EXPECT_TRUE(ground->activeSelf());
    f.StepSeconds(3.2);  // the template's self-return after 4 s
    EXPECT_FALSE(ground->activeSelf());
}

TEST(Towers, OnlyTheFirstTowerToFallDecidesTheBattle) {
    BattleFixture f(DataPatch(), {.towerHealth = 100.f});
    // The saved progress (7) and the level being played (2) differ on purpose, to tell which one
    // each result uses: progress becomes 7 + 1 = 8, while the analytics line reports 2 + 1 = 3.
    PrefsMgr::SetLevelCampain(7);
    StaticVariable::currentLevelCampain = 2;
    std::vector<std::pair<bool, float>> health;
    std::vector<bool> ends;
    // The lists are filled by the events themselves, so their sizes show how often each event
    // fired, not just its last value.
    f.events.onHealthChange.Add(&health, [&](bool side, float p) { health.emplace_back(side, p); });
    f.events.onEndGame.Add(&ends, [&](bool v) { ends.push_back(v); });
    f.towerEnemy->TakeDamage(150.f);
    f.towerPlayer->TakeDamage(150.f);  // the same frame: ignored
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0]);
    ASSERT_EQ(health.size(), 1u);
    EXPECT_FALSE(health[0].first);
    // The event carries the unclamped fraction, (100 - 150) / 100 = -0.5, whereas health() stops
    // at 0.
    EXPECT_FLOAT_EQ(health[0].second, -0.5f);
    EXPECT_EQ(f.towerEnemy->health(), 0.f);
    EXPECT_EQ(f.towerPlayer->health(), 100.f);
    EXPECT_FALSE(f.towerEnemy->goFixedTower->activeSelf());
    EXPECT_TRUE(f.towerEnemy->trContainTowerBreak->activeSelf());
    EXPECT_TRUE(f.towerPlayer->goFixedTower->activeSelf());
    EXPECT_EQ(PrefsMgr::LevelCampain(), 8);  // a replayed level raises the progress too
    ASSERT_EQ(f.analytics.size(), 1u);
    EXPECT_EQ(f.analytics[0], "WinCampain Level=3");
}

TEST(Towers, NextBattleRebuildsTheFallenTower) {
    BattleFixture f(DataPatch(), {.towerHealth = 100.f});
    // Damage equal to the remaining health is enough to bring the tower down.
    f.towerPlayer->TakeDamage(100.f);
    EXPECT_TRUE(StaticVariable::isEndGame);
    EXPECT_EQ(f.analytics.back(), "LoseCampain Level=1");
    f.StepSeconds(1.0);
    // isEndGame is static and outlives a battle, so StartBattle has to clear it as well as swap
    // the broken parts for the whole tower, put the commander back at height 5.5 and take the new
    // health.
    f.towerPlayer->StartBattle(500.f, true);
    EXPECT_FALSE(StaticVariable::isEndGame);
    EXPECT_TRUE(f.towerPlayer->goFixedTower->activeSelf());
    EXPECT_FALSE(f.towerPlayer->trContainTowerBreak->activeSelf());
    EXPECT_NEAR(f.towerPlayer->trCommander->localPosition().y, 5.5f, 1e-4f);
    EXPECT_EQ(f.towerPlayer->health(), 500.f);
}
