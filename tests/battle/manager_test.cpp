// The battle manager: background theme by level, the opponent's energy, cards and card choice,
// summoning (place, facing, scale) and the target queries.
#include <gtest/gtest.h>

#include <array>

#include "BattleFixture.h"
#include "core/StaticVariable.h"
#include "engine/core/Random.h"

using namespace battle_test;
using namespace Morrowfen;
using TalvexFramework::StaticVariable;

// The cases describe a 45-level cycle of nine blocks. Integer division by five gives the block: 12
// / 5 = 2 is Ice and 39 / 5 = 7 is Desert, the fourth theme again. Block 8 (levels 40 to 44) would
// be Grass by the four-theme rotation but is Dark. Level 45 starts over, so 85 and 89 behave like
// 40 and 44.
TEST(Manager, ThemeFollowsTheLevelInBlocksOfFiveWithTheLastBlockDark) {
    struct Case {
        int level;
        MapTheme theme;
    };
    for (Case c : {Case{0, MapTheme::Grass}, Case{4, MapTheme::Grass}, Case{5, MapTheme::Dark}, Case{12, MapTheme::Ice},
                   Case{19, MapTheme::Desert}, Case{24, MapTheme::Grass}, Case{39, MapTheme::Desert},
                   Case{40, MapTheme::Dark}, Case{44, MapTheme::Dark}, Case{45, MapTheme::Grass},
                   Case{85, MapTheme::Dark}, Case{89, MapTheme::Dark}, Case{90, MapTheme::Grass}})
        EXPECT_EQ(GamePlayMgr::ThemeForLevel(c.level), c.theme) << c.level;

    // Level 42 lies in the ninth block (42 / 5 = 8), so after the battle starts the Dark map must
    // be active and every other entry of dictMaps inactive.
    BattleFixture f(DataPatch(), {.levelCampain = 42, .startBattle = true});
    for (auto& [theme, map] : f.gm->dictMaps) EXPECT_EQ(map->activeSelf(), theme == MapTheme::Dark);
}

TEST(Manager, OpponentSpendsEnergyAndACardWaitsOutItsWholeCooldown) {
    // CaveMan1 costs 3 (cooldown 4), Chomper 2, WildBoarWarrior 5.
    BattleFixture f(DataPatch().Character("CaveMan1", "EnergyCost", "4"));
    f.gm->teamOpponent.slots[0] = {CharacterID::CaveMan1, 0};
    f.gm->teamOpponent.slots[1] = {CharacterID::WildBoarWarrior, 0};
    f.gm->EnterGame(false);
    EXPECT_EQ(f.gm->TotalEnergy(), 10);
    // The sums below hold only if nothing but the two clicks spends energy: 10 - 4 = 6, then 6 - 5
    // = 1.
    f.gm->StopCardPlayer();
    f.gm->OnClickCard(CharacterID::CaveMan1, 0);
    EXPECT_EQ(f.gm->TotalEnergy(), 6);
    EXPECT_FALSE(f.gm->Card(CharacterID::CaveMan1)->IsPlayable());
    EXPECT_TRUE(f.gm->Card(CharacterID::WildBoarWarrior)->IsPlayable());  // 5 <= 6
    f.gm->OnClickCard(CharacterID::WildBoarWarrior, 0);
    EXPECT_EQ(f.gm->TotalEnergy(), 1);
    f.StepSeconds(3.5);  // energy back to 4 (covers CaveMan1), its 4 s cooldown still running
    EXPECT_GE(f.gm->TotalEnergy(), 4);
    EXPECT_FALSE(f.gm->Card(CharacterID::CaveMan1)->IsPlayable());
    EXPECT_GT(f.gm->Card(CharacterID::CaveMan1)->remainCooldown, 0.f);
    // This makes 4.1 s since the click, just past the 4 s cooldown. Energy already sufficed at 3.5
    // s, so the cooldown was the last thing holding the card back.
    f.StepSeconds(0.6);
    EXPECT_TRUE(f.gm->Card(CharacterID::CaveMan1)->IsPlayable());
    EXPECT_EQ(f.gm->enemiesAlive.size(), 2u);
}

// With one card that costs 1 and cools down in 1 s, neither energy nor cooldown should set the
// pace, which leaves the level's own delay to be measured between the first two spawns.
TEST(Manager, FirstOpponentCardComesAfterFiftyMillisecondsThenOnTheLevelsRhythm) {
    for (int level : {0, 3, 12}) {
        // A card that is ready again before the next try.
        BattleFixture f(DataPatch().Character("Chomper", "Cooldown", "1").Character("Chomper", "EnergyCost", "1"),
                        {.levelCampain = level});
        f.gm->teamOpponent.slots[0] = {CharacterID::Chomper, 0};
        f.gm->EnterGame(false);
        ASSERT_TRUE(f.StepUntil([&] { return !f.gm->enemiesAlive.empty(); }, 1.0));
        EXPECT_NEAR(f.Now(), 0.05, 2.0 / 60.0);
        const double first = f.Now();
        ASSERT_TRUE(f.StepUntil([&] { return f.gm->enemiesAlive.size() >= 2; }, 10.0));
        const double gap = f.Now() - first;
        const double d = GamePlayMgr::SpawnDelayForLevel(level);
        // The gap may exceed the level's delay by up to 1.5 s, plus two frames because spawns are
        // noticed only once per step. The 1e-6 absorbs rounding in the summed clock.
        EXPECT_GE(gap, d - 1e-6) << level;
        EXPECT_LE(gap, d + 1.5 + 2.0 / 60.0) << level;
    }
}

TEST(Manager, NextCardFavoursTheShortestCooldown75_15_10) {
    BattleFixture f{DataPatch()};
    // The list is written directly, in an order that differs from the sorted one, so the shares
    // below show that the draw goes by remaining cooldown and not by position.
    f.gm->dictCardStatus = {{CharacterID::CaveMan1, GamePlayMgr::ModelCardStatus(0)},
                            {CharacterID::Chomper, GamePlayMgr::ModelCardStatus(0)},
                            {CharacterID::BigFoot, GamePlayMgr::ModelCardStatus(0)}};
    f.gm->dictCardStatus[0].second.remainCooldown = 3.f;  // sorted: Chomper, BigFoot (ties keep order), CaveMan1
    engine::Random rng(42);
    // The default generator now points at a local object. It has to be set back to the fixture's
    // before this scope ends, or later draws would use a destroyed generator.
    engine::Random::SetDefault(&rng);
    std::array<int, 3> count{};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const CharacterID id = f.gm->FindNextCardSpawn();
        count[id == CharacterID::Chomper ? 0 : id == CharacterID::BigFoot ? 1 : 2]++;
    }
    engine::Random::SetDefault(&f.h.random());
    // For 20000 draws at 0.75 the standard deviation is about 0.003, so 0.015 is roughly five of
    // them. The fixed seed also makes the result repeatable.
    EXPECT_NEAR(count[0] / double(n), 0.75, 0.015);
    EXPECT_NEAR(count[1] / double(n), 0.15, 0.015);
    EXPECT_NEAR(count[2] / double(n), 0.10, 0.015);

    // Index 0 is still CaveMan1, so the draws did not reorder the list itself; sorting in place
    // would have left Chomper here. A lone card is returned even with 3 s of cooldown remaining.
    f.gm->dictCardStatus.resize(1);
    EXPECT_EQ(f.gm->FindNextCardSpawn(), CharacterID::CaveMan1);
}

// An opponent is turned round in one of two ways: CaveMan1 keeps yaw 90 and gets a negative z
// scale, while Chomper, patched with isReflection, keeps a positive scale and gets yaw 270.
TEST(Manager, SummonedCharactersFaceTheEnemyAtScaleOnePointTwo) {
    BattleFixture f(DataPatch().Character("Chomper", "isReflection", "true"));
    auto* mine = f.Spawn(CharacterID::CaveMan1, true, -5.f);
    auto* mirrored = f.Spawn(CharacterID::CaveMan1, false, 5.f);
    auto* turned = f.Spawn(CharacterID::Chomper, false, 6.f);
    EXPECT_NEAR(mine->node()->localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(mine->node()->localScale(), glm::vec3(1.2f));
    EXPECT_NEAR(mirrored->node()->localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(mirrored->node()->localScale(), glm::vec3(1.2f, 1.2f, -1.2f));
    // Adding 360 before fmod makes -90 and 270 compare equal, as both describe the same facing.
    EXPECT_NEAR(std::fmod(turned->node()->localEulerAngles().y + 360.f, 360.f), 270.f, 1e-3f);
    EXPECT_EQ(turned->node()->localScale(), glm::vec3(1.2f));
    // Both face the player: their forward (local +z) points to -x.
    EXPECT_LT(mirrored->node()->TransformVector({0, 0, 1}).x, 0.f);
    EXPECT_LT(turned->node()->TransformVector({0, 0, 1}).x, 0.f);
    EXPECT_GT(mine->node()->TransformVector({0, 0, 1}).x, 0.f);

    // Summoned at x = -1000: somewhere on the side's spawn segment.
    engine::Node* placed = f.gm->SpawnCharacter(CharacterID::CaveMan1, 0, true, glm::vec3(-1000.f), 1.f, true);
    const glm::vec3 a = f.gm->trTowerPlayer->Find("trPoint1")->position();
    const glm::vec3 b = f.gm->trTowerPlayer->Find("trPoint2")->position();
    // t is the fraction of the way from a to b, taken from x. The z check then applies the same
    // fraction, which proves the point is on the line and not merely within its bounds.
    const float t = (placed->position().x - a.x) / (b.x - a.x);
    EXPECT_GE(t, 0.f);
    EXPECT_LE(t, 1.f);
    EXPECT_NEAR(placed->position().z, a.z + (b.z - a.z) * t, 1e-4f);
}

TEST(Manager, LowestHealthQueryKeepsTheEarlierOfATie) {
    BattleFixture f{DataPatch()};
    auto* a = f.Spawn(CharacterID::CaveMan1, true, -5.f);
    auto* b = f.Spawn(CharacterID::CaveMan1, true, -4.f);
    auto* c = f.Spawn(CharacterID::CaveMan1, true, -3.f);
    a->TakeDamage(10.f);
    b->SetHealth(a->health());
    c->SetHealth(a->health() + 1.f);
    EXPECT_EQ(f.gm->GetLowestHpChar(true), a->node());
    // No opponent character was spawned, so the result is null even though the enemy's tower
    // stands.
    EXPECT_EQ(f.gm->GetLowestHpChar(false), nullptr);
    // Ahead of an opponent character: the player's side, its tower included; beyond 30 units nothing.
    EXPECT_EQ(f.gm->GetRandomCharTeam({15.f, 0.f, 0.f}, false, true).x, -10.f);
    // The nearest player character, at -3, is 34 units away from 31, so the query answers with the
    // zero vector.
    EXPECT_EQ(f.gm->GetRandomCharTeam({31.f, 0.f, 0.f}, false, true), glm::vec3(0.f));
}
