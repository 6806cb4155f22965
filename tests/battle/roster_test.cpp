// The sixteen characters in battle, on their shipped templates: each one's blow or shot, and the
// specials that make them differ.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/TornadoController.h"
#include "battle/roster/MarshalPigController.h"
#include "battle/roster/MeleeControllers.h"
#include "battle/roster/ShooterControllers.h"
#include "battle/roster/SunGodRaController.h"
#include "battle/roster/ThunderDragonController.h"
#include "battle/roster/WukongController.h"
#include "persistence/PrefsMgr.h"
#include "pool/SimplePool.h"

using namespace battle_test;
using namespace Morrowfen;
using TalvexFramework::PrefsMgr;

namespace {

// Stops the movement only; skills, range and health stay as they are, so the character still
// attacks whatever is in reach.
DataPatch Still(DataPatch p, const std::string& id) {
    return p.Character(id, "MovementSpeed", "0");
}
// A target that neither moves nor uses skills, barely reaches anything and has 1000 health, so
// that it outlives the blows being measured.
DataPatch Dummy(DataPatch p, const std::string& id) {
    return Still(p, id).Skills(id, {}).Character(id, "Range", "0.01").Character(id, "Health", "1000");
}
FixtureOptions Shipped() { return FixtureOptions{.shipped = true}; }

// Counts the frames on which instances of a pooled object appear (each new one counts once).
struct SpawnCounter {
    BattleFixture& f;
    PrefabName name;
    int active = 0, spawned = 0;
    // Call this once per frame. It sees only the net rise of the active count: from 2 to 4 adds
    // two, from 4 to 1 adds none. One instance leaving as another appears between two calls would
    // go unnoticed. Instances already active at the first call count as spawned.
    void Tick() {
        const int now = f.ActiveCount(name);
        if (now > active) spawned += now - active;
        active = now;
    }
};

}  // namespace

// Each character's first blow or shot on a still target in front of it, as a multiple of its damage.
TEST(Roster, EveryCharacterLandsItsOwnBlow) {
    struct Case {
        const char* id;
        std::vector<std::string> skills;
        float times;  // the target's loss over the attacker's currentDamage
    };
    const Case cases[] = {
        {"CaveMan1", {}, 1.f},      {"CaveMan2", {}, 1.f},       {"HypnosisMushroom", {}, 1.f},
        {"Chomper", {}, 1.f},       {"WildBoarWarrior", {}, 1.f},  // rider and mount, half each
        {"CaptainOwl", {}, 1.f},    {"SugarBeet", {}, 2.f},        // hits twice
        {"FireDragon", {"DragonFireThrower"}, 1.f},              {"PoisonDragon", {}, 1.f},
        {"PixieDragon", {}, 1.f},   {"ThunderDragon", {"ThunderLink"}, 1.f},
        {"BigFoot", {"AttackInRange"}, 1.f},                     {"BoxingChicken", {}, 1.5f},  // half again
        {"MarshalPig", {}, 1.f},    {"Wukong", {}, 1.f},         {"SunGod", {}, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Attacker and target must be different characters, because patches apply per id: a
        // Chomper facing a Chomper would itself be turned into the harmless dummy.
        const std::string target = std::string(c.id) == "Chomper" ? "CaveMan1" : "Chomper";
        BattleFixture f(Dummy(Still(DataPatch().Skills(c.id, c.skills), c.id), target), Shipped());
        const auto id = *TryParseEnum<CharacterID>(c.id);
        auto* attacker = f.Spawn(id, true, -3.f);
        // The target stands within reach but close: 0.48 plus half the attacker's range, the
        // latter capped at 0.8. A range of 1 gives 0.98 units and x = -2.02; a range of 4 gives
        // 1.28 and x = -1.72.
        auto* dummy = f.Spawn(*TryParseEnum<CharacterID>(target), false, -3.f + 0.48f + std::min(0.8f, attacker->rangeAttack * 0.5f));
        const float full = dummy->health();
        // This stops on the first frame with a loss, which for a blow in two parts is only the
        // first part. The wait after it picks up the rest before the sum is compared.
        ASSERT_TRUE(f.StepUntil([&] { return dummy->health() < full; }, 5.0));
        f.StepSeconds(0.45);  // a second blow of the same attack, before the next attack
        EXPECT_NEAR(full - dummy->health(), c.times * attacker->currentDamage, 1e-2f);
    }
}

TEST(Roster, CaptainOwlCallsATornadoOnEveryThirdAttackAndThrowsSlashesOtherwise) {
    // The owl shoots at the enemy tower (which no tornado can carry away).
    BattleFixture f(Still(DataPatch().Skills("CaptainOwl", {"TornadoSort"}), "CaptainOwl"), Shipped());
    auto* owl = f.Spawn(CharacterID::CaptainOwl, true, 5.f);
    SpawnCounter tornados{f, PrefabName::TornadoOwl}, slashes{f, PrefabName::ProjectileAirSlash};
    std::vector<int> tornadoAt;
    int seen = 0;
    // The predicate doubles as the per-frame hook, so both counters tick on every step. A new
    // tornado is filed under the attack count of that same frame.
    f.StepUntil([&] {
        const int before = tornados.spawned;
        tornados.Tick();
        slashes.Tick();
        if (tornados.spawned > before) tornadoAt.push_back(owl->cntAttack);
        seen = owl->cntAttack;
        // Waiting until no slash is in flight lets the sixth attack play out. Of the six attacks
        // two are tornados, which leaves four slashes.
        return seen >= 6 && f.ActiveCount(PrefabName::ProjectileAirSlash) == 0;
    }, 20.0);
    EXPECT_EQ(tornadoAt, (std::vector<int>{3, 6}));
    EXPECT_EQ(slashes.spawned, 4);
}

TEST(Roster, TornadoCarriesEnemiesAlongInFrontOfIt) {
    BattleFixture f(Dummy(DataPatch(), "Chomper"), Shipped());
    auto* enemy = f.Spawn(CharacterID::Chomper, false, -5.f);
    engine::Node* t = Morrowfen::battle::Spawn(f.prefabs->GetPrefab(PrefabName::TornadoOwl), {-6.f, 0.f, 0.f});
    t->GetComponent<TornadoController>()->StartMove(true, 0.35f);
    f.StepSeconds(1.5);
    // The enemy cannot walk by itself, so moving more than 1.5 units towards its own side must
    // come from the tornado.
    EXPECT_GT(enemy->node()->position().x, -5.f + 1.5f);
    // Each update slides it (over 0.1 s) to just ahead of the tornado: it trails by under half a unit.
    EXPECT_NEAR(enemy->node()->position().x, t->position().x + 0.1f, 0.6f);
    // 3.5 s have passed in total, beyond the 2.5 + 0.3 = 2.8 s the tornado lasts.
    f.StepSeconds(2.0);  // 2.5 s active, then 0.3 s fading
    EXPECT_FALSE(t->activeSelf());
}

TEST(Roster, RollingMarshalPigIsImmortalUntilEightTenthsAfterItsImpact) {
    BattleFixture f(Dummy(DataPatch().Skills("MarshalPig", {"RollingBall"}), "Chomper"), Shipped());
    auto* pig = f.SpawnAs<MarshalPigController>(CharacterID::MarshalPig, true, -8.f);
    auto* enemy = f.Spawn(CharacterID::Chomper, false, 0.f);
    // The roll begins with the spawn itself; no step has run yet.
    ASSERT_TRUE(pig->isRolling());
    const float full = pig->health(), enemyFull = enemy->health();
    f.StepSeconds(0.5);
    // Half a second in, the pig is still on its way to the enemy 8 units ahead. Neither damage nor
    // stun may take hold: health stays full and no stop is counted.
    pig->TakeDamage(100.f);
    pig->Stun(2.f);
    EXPECT_EQ(pig->health(), full);
    EXPECT_EQ(pig->totalThreadStop(), 0);
    ASSERT_TRUE(f.StepUntil([&] { return !pig->isRolling(); }, 5.0));
    EXPECT_FLOAT_EQ(enemy->health(), enemyFull - pig->currentDamage);
    // The position is read on the frame of the impact, before the knockback has played out, so
    // that the distance covered can be measured from it.
    const float struckAt = enemy->node()->position().x;
    f.StepSeconds(0.7);
    EXPECT_GT(enemy->node()->position().x, struckAt + 2.9f);  // knocked back 3
    // 0.7 s after the impact the pig is still immortal and paused. The 0.15 s that follow make
    // 0.85 s, past the limit of 0.8, and the same blow then costs exactly 10.
    pig->TakeDamage(10.f);
    EXPECT_EQ(pig->health(), full);
    EXPECT_TRUE(pig->isPause);
    f.StepSeconds(0.15);
    pig->TakeDamage(10.f);
    EXPECT_EQ(pig->health(), full - 10.f);
    EXPECT_FALSE(pig->isImmuneAllEffect);
}

// A roll that ends without an impact must still release the pig; otherwise it would stay immortal
// and paused for the rest of the battle.
TEST(Roster, RollCutShortByAPushStillEnds) {
    BattleFixture f(DataPatch().Skills("MarshalPig", {"RollingBall"}), Shipped());
    auto* pig = f.SpawnAs<MarshalPigController>(CharacterID::MarshalPig, true, -8.f);
    f.StepSeconds(0.2);
    pig->Push(-8.5f);  // pushes have no immunity
    EXPECT_FALSE(pig->isRolling());
    // One second is longer than the 0.8 s the protection lasts after an impact, so both flags must
    // be down by now.
    f.StepSeconds(1.0);
    EXPECT_FALSE(pig->isImmortal);
    EXPECT_FALSE(pig->isPause);
}

TEST(Roster, ThunderStormStrikesCeilOfP1TimesP3Apart) {
    BattleFixture f(DataPatch().Skill("ThunderStorm", "para1", "2.5").Skill("ThunderStorm", "para3", "0.4"), Shipped());
    auto* dragon = f.SpawnAs<ThunderDragonController>(CharacterID::ThunderDragon, true, -8.f);
    SpawnCounter bolts{f, PrefabName::LightningBolt};
    std::vector<double> at;
    // para1 of 2.5 is rounded up to three strikes, para3 of 0.4 s lies between them: about 0, 0.4
    // and 0.8 s.
    dragon->SummonStormThunder();
    // Ticking before stepping catches a bolt that appears within the summoning call itself. The
    // 120 frames are 2 s, long enough for a surplus fourth strike to show up.
    for (int i = 0; i < 120; ++i) {
        const int before = bolts.spawned;
        bolts.Tick();
        if (bolts.spawned > before) at.push_back(f.Now());
        f.Step();
    }
    // This has to be an assertion that stops the test, since the lines below index up to at[2].
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 0.4, 2.0 / 60.0);
    EXPECT_NEAR(at[2] - at[1], 0.4, 2.0 / 60.0);
}

TEST(Roster, ASecondThunderStormRunsAlongsideTheFirstAndOnlyDeathStopsThem) {
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "the dragon dies after the first strikes" : "both storms run out");
        BattleFixture f(DataPatch().Skill("ThunderStorm", "para1", "3").Skill("ThunderStorm", "para3", "0.4"), Shipped());
        auto* dragon = f.SpawnAs<ThunderDragonController>(CharacterID::ThunderDragon, true, -8.f);
        SpawnCounter bolts{f, PrefabName::LightningBolt};
        dragon->SummonStormThunder();  // strikes at 0, 0.4, 0.8
        for (int i = 0; i < 150; ++i) {
            // Frame 12 is 0.2 s at 60 steps per second, which puts the second storm's strikes
            // between those of the first, so that no two bolts appear on the same tick.
            if (i == 12) dragon->SummonStormThunder();  // strikes at 0.2, 0.6, 1.0
            // Frame 15 is 0.25 s: the strikes at 0 and 0.2 have happened and the next is due at
            // 0.4. Death therefore leaves 2 bolts, against 3 + 3 = 6 when both storms run out.
            if (dies && i == 15) dragon->Dead();
            bolts.Tick();
            f.Step();
        }
        EXPECT_EQ(bolts.spawned, dies ? 2 : 6);
    }
}

TEST(Roster, ThunderLinkChainsOnlyWithinTheLinkDistance) {
    // n = 3, link 2: targets at 1.0, 2.5 and 6.0 in front; the third is 3.5 past the second.
    BattleFixture f(Dummy(Still(DataPatch()
                                    .Skills("ThunderDragon", {"ThunderLink"})
                                    .Skill("ThunderLink", "para1", "3")
                                    .Skill("ThunderLink", "para2", "2"),
                                "ThunderDragon"),
                          "Chomper"),
                    Shipped());
    auto* dragon = f.Spawn(CharacterID::ThunderDragon, true, -8.f);
    auto* a = f.Spawn(CharacterID::Chomper, false, -7.f);
    auto* b = f.Spawn(CharacterID::Chomper, false, -5.5f);
    auto* c = f.Spawn(CharacterID::Chomper, false, -2.f);
    const float full = a->health();
    // The attack is called directly and checked without a step, so the whole chain has to resolve
    // within the call. From a to b is 1.5 units, within the link of 2; from b to c is 3.5, so the
    // chain ends although n would allow a third target.
    dragon->DirectAttack();
    EXPECT_FLOAT_EQ(a->health(), full - dragon->currentDamage);
    EXPECT_FLOAT_EQ(b->health(), full - dragon->currentDamage);
    EXPECT_FLOAT_EQ(c->health(), full);
    // One bolt for each target struck.
    EXPECT_EQ(f.ActiveCount(PrefabName::LightningBolt), 2);
}

TEST(Roster, WukongsStaffStrikesEveryEnemyInFrontWithHisDamageAndSkills) {
    BattleFixture f(Dummy(Still(DataPatch().Skills("Wukong", {"StaffStrike"}).Skill("StaffStrike", "para2", "1"), "Wukong"),
                          "Chomper"),
                    Shipped());
    auto* wukong = f.SpawnAs<WukongController>(CharacterID::Wukong, true, -8.f);
    // The enemies stand 3, 8 and 14 units ahead, far apart, to show that the staff reaches well
    // down the lane and not just to the nearest one.
    std::vector<BaseCharacter*> enemies{f.Spawn(CharacterID::Chomper, false, -5.f), f.Spawn(CharacterID::Chomper, false, 0.f),
                                        f.Spawn(CharacterID::Chomper, false, 6.f)};
    const float full = enemies[0]->health();
    wukong->SummonStaff();
    f.StepSeconds(0.3 + 0.5 + 0.1);
    for (auto* e : enemies) {
        EXPECT_FLOAT_EQ(e->health(), full - wukong->currentDamage);
        EXPECT_EQ(e->totalThreadStop(), 1);  // StaffStrike's stun, from the staff's blow
    }
    // The staff is still active 0.9 s after the call and has to be gone by 1.9 s.
    EXPECT_EQ(f.ActiveCount(PrefabName::WukongStaff), 1);
    f.StepSeconds(1.0);
    EXPECT_EQ(f.ActiveCount(PrefabName::WukongStaff), 0);
}

TEST(Roster, SunGodCallsAnAllyAtHalfHealthThatIsNeverASunGodOnThePlayersSide) {
    BattleFixture f(DataPatch(), Shipped());
    // The team is written out slot by slot: the Sun God himself, one CaveMan1 and four empty
    // slots. That leaves CaveMan1 as the one permitted choice.
    PrefsMgr::SetTeamUsing(0);
    PrefsMgr::SetTeam(0, 0, CharacterID::SunGod);
    PrefsMgr::SetTeam(0, 1, CharacterID::CaveMan1);
    for (int s = 2; s < 6; ++s) PrefsMgr::SetTeam(0, s, CharacterID::None);
    PrefsMgr::SetLevelCharacter(CharacterID::CaveMan1, 0);
    auto* god = f.SpawnAs<SunGodRaController>(CharacterID::SunGod, true, -8.f);
    // Ten calls make a wrong pick likely to show: if the Sun God could be drawn as often as
    // CaveMan1, all ten would miss him about once in 1024 runs.
    for (int i = 0; i < 10; ++i) god->SummonAlly();
    ASSERT_EQ(f.gm->alliesAlive.size(), 11u);
    // Index 0 is the caller, who was spawned first, so the summoned allies start at 1.
    for (size_t i = 1; i < f.gm->alliesAlive.size(); ++i) {
        auto* ally = f.gm->alliesAlive[i]->GetComponent<BaseCharacter>();
        EXPECT_EQ(ally->charID, CharacterID::CaveMan1);
        EXPECT_FLOAT_EQ(ally->GetPercentHealth(), 0.5f);
    }
    // With CaveMan1 removed only the Sun God is left in the team, and the call must do nothing
    // instead of falling back on him.
    PrefsMgr::SetTeam(0, 1, CharacterID::None);
    god->SummonAlly();  // no one to call
    EXPECT_EQ(f.gm->alliesAlive.size(), 11u);
}

TEST(Roster, DyingBoarWarriorFleesToItsEndOfTheLaneAndIsPooledThere) {
    BattleFixture f(DataPatch(), Shipped());
    auto* boar = f.Spawn(CharacterID::WildBoarWarrior, true, -5.f);
    boar->TakeDamage(1e7f);
    f.StepSeconds(1.8);  // past the death animation and a second more: still running
    EXPECT_TRUE(boar->node()->activeSelf());
    // The boar, on the player's side, runs back towards -x and has covered more than 10 units by
    // now.
    EXPECT_LT(boar->node()->position().x, -5.f - 10.f);
    ASSERT_TRUE(f.StepUntil([&] { return !boar->node()->activeSelf(); }, 3.0));
    // It returns to the pool at x = -30, the end of its run, not at the place where it was struck
    // down.
    EXPECT_NEAR(boar->node()->position().x, -30.f, 1e-3f);
}

TEST(Roster, FireDragonExplodesAtTheEndOfItsDeathAndBurnsWhatIsInFront) {
    BattleFixture f(Dummy(DataPatch().Skills("FireDragon", {"BurningOnDead"}), "Chomper"), Shipped());
    auto* dragon = f.Spawn(CharacterID::FireDragon, true, -5.f);
    auto* enemy = f.Spawn(CharacterID::Chomper, false, -4.f);
    dragon->TakeDamage(1e7f);
    // The blow alone sets off nothing. The explosion comes with the end of the death, by the time
    // the dragon's node has gone inactive.
    EXPECT_EQ(f.ActiveCount(PrefabName::EffectExplosionFire), 0);
    ASSERT_TRUE(f.StepUntil([&] { return !dragon->node()->activeSelf(); }, 2.0));
    EXPECT_EQ(f.ActiveCount(PrefabName::EffectExplosionFire), 1);
    EXPECT_FALSE(enemy->burnThreads.empty());
}

TEST(Roster, PixieDragonsHealReplacesEveryThirdAttack) {
    // HealingSingle: every 3rd attack heals the weakest ally by 20% instead of shooting.
    BattleFixture f(Dummy(Still(DataPatch().Skills("PixieDragon", {"HealingSingle"}), "PixieDragon"), "BigFoot"),
                    Shipped());
    auto* pixie = f.Spawn(CharacterID::PixieDragon, true, -8.f);
    auto* hurt = f.Spawn(CharacterID::PixieDragon, true, -9.f);
    // The wounded ally is a PixieDragon too and would shoot as well; pausing it keeps its shots
    // out of the counter.
    hurt->isPause = true;
    hurt->TakeDamage(hurt->maxHealth * 0.5f);
    f.Spawn(CharacterID::BigFoot, false, -5.f);
    SpawnCounter shots{f, PrefabName::ProjectilePixie};
    f.StepUntil([&] {
        shots.Tick();
        return pixie->cntAttack >= 3;
    }, 10.0);
    // The loop ends on the frame the third attack is counted; the extra second gives the heal time
    // to arrive. Three attacks less the one replaced make 2 shots, and the heal takes the ally
    // from 0.5 to 0.7 of its health.
    f.StepSeconds(1.0);
    shots.Tick();
    EXPECT_EQ(shots.spawned, 2);
    EXPECT_NEAR(hurt->GetPercentHealth(), 0.7f, 1e-4f);
}

TEST(Roster, MushroomAndBeetSetOffTheirDeathSkills) {
    BattleFixture f(Dummy(DataPatch().Skills("HypnosisMushroom", {"PoisonOnDead"}).Skills("SugarBeet", {"SlowOnDead"}),
                          "Chomper"),
                    Shipped());
    // The two pairs stand 8 units apart, each victim one unit in front of its own caster, to keep
    // the two death effects from being mixed up.
    auto* mushroom = f.Spawn(CharacterID::HypnosisMushroom, true, -6.f);
    auto* beet = f.Spawn(CharacterID::SugarBeet, true, 2.f);
    auto* near1 = f.Spawn(CharacterID::Chomper, false, -5.f);
    auto* near2 = f.Spawn(CharacterID::Chomper, false, 3.f);
    mushroom->TakeDamage(1e7f);
    beet->TakeDamage(1e7f);
    // No step runs after the deaths, so both skills must take effect within TakeDamage itself.
    EXPECT_FALSE(near1->poisonThreads.empty());
    EXPECT_LT(near2->scaleTime, 1.f);
    EXPECT_EQ(f.ActiveCount(PrefabName::EffectExplosionPoison), 1);
}

TEST(Roster, FullEnergyFillsThePlayersMeterWhicheverSideDies) {
    BattleFixture f(DataPatch().Skills("SugarBeet", {"FullEnergy"}), Shipped());
    // The beet dies on the opponent's side, yet the player's meter is the one to be filled, with
    // an amount of 10, again within the call.
    f.Spawn(CharacterID::SugarBeet, false, 5.f)->TakeDamage(1e7f);
    EXPECT_GE(f.fillEnergyCalls, 1);
    EXPECT_EQ(f.lastFillEnergy, 10);
}
