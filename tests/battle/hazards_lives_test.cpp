// Hazards, shots and towers at their edges: what a tower standing in burning ground loses, the
// tutorial tower's fractions, a staff falling on an empty lane, the lob's flight time, and the
// tornado's emitters.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BaseProjectile.h"
#include "battle/FlameGroundController.h"
#include "battle/WukongStaffController.h"
#include "battle/TornadoController.h"
#include "core/StaticVariable.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"

using namespace battle_test;
using namespace Morrowfen;
using TalvexFramework::StaticVariable;

namespace {
// The patch is taken by value and returned, so calls can be nested to freeze two characters, as
// the lob test does. Health is a factor on the rarity table's base health, set high to let the
// body outlast the test.
DataPatch Still(DataPatch p, const std::string& id) {
    return p.Skills(id, {}).Character(id, "MovementSpeed", "0").Character(id, "Range", "0.01").Character(id, "Health", "1000");
}
}  // namespace

TEST(HazardEdges, BurningGroundSparesTheEnemyTower) {
    BattleFixture f(Still(DataPatch(), "Chomper"), {.towerHealth = 1000.f});
    auto* enemy = f.Spawn(CharacterID::Chomper, false, 9.f);
    // The ground is laid at x = 9, by the near face of the tower at x = 10, so the tower stands in
    // the fire along with the character.
    engine::Node* ground = Morrowfen::battle::Spawn(f.prefabs->GetPrefab(PrefabName::FlameGround), {9.f, 0.f, 0.f});
    ground->GetComponent<FlameGroundController>()->StartBurn(nullptr, true);
    f.StepSeconds(1.0);
    // This loss proves that the fire was burning; without it, ground that did nothing would also
    // leave the tower at 1000.
    EXPECT_LT(enemy->health(), enemy->maxHealth * 0.6f);
    EXPECT_EQ(f.towerEnemy->health(), 1000.f);
}

TEST(HazardEdges, TutorialTowerReportsAgainstItsRaisedMaximum) {
    BattleFixture f(DataPatch(), {.towerHealth = 1000.f});
    StaticVariable::currentTutStep = TutorialStep::EnterBattle;
    std::vector<float> fractions;
    // Added once the fixture is built, so the two reports expected are the one from StartBattle
    // and the one from TakeDamage.
    f.events.onHealthChange.Add(&fractions, [&](bool, float p) { fractions.push_back(p); });
    f.towerPlayer->StartBattle(1000.f, true);
    f.towerPlayer->TakeDamage(100.f);
    ASSERT_EQ(fractions.size(), 2u);
    EXPECT_FLOAT_EQ(fractions[0], 1.f);
    // The hit leaves 900 of the 1000 passed in, but the fraction is taken of the raised maximum of
    // 100000, giving 0.009 instead of 0.9.
    EXPECT_FLOAT_EQ(fractions[1], 900.f / 100000.f);
    // The step is static and outlives the fixture, so it is put back for the tests that run after
    // this one in the same process.
    StaticVariable::currentTutStep = TutorialStep::None;
}

TEST(HazardEdges, StaffOnAnEmptyLaneSmokesAndGoesBack) {
    BattleFixture f{DataPatch()};
    engine::Node* staff = Morrowfen::battle::Spawn(f.prefabs->GetPrefab(PrefabName::WukongStaff), {0.f, 0.f, 0.f});
    auto* c = staff->GetComponent<WukongStaffController>();
    c->StartFalling(nullptr, true, 0.3f);
    // The model is still shown at 1.25 s and hidden by 1.35 s. The staff object itself stays
    // active beyond that and is back in the pool by 1.85 s.
    f.StepSeconds(0.3 + 0.5 + 0.45);
    EXPECT_TRUE(c->goModel->activeSelf());
    f.StepSeconds(0.1);
    EXPECT_FALSE(c->goModel->activeSelf());
    EXPECT_TRUE(staff->activeSelf());
    f.StepSeconds(0.5);
    EXPECT_FALSE(staff->activeSelf());
}

TEST(HazardEdges, LobTakesItsCurveLengthOverItsSpeed) {
    BattleFixture f(Still(Still(DataPatch(), "Chomper"), "CaveMan2"));
    auto* caster = f.Spawn(CharacterID::CaveMan2, true, -8.f);
    auto* target = f.Spawn(CharacterID::Chomper, false, 0.f);
    engine::Node* n = Morrowfen::battle::Spawn(f.prefabs->GetPrefab(PrefabName::ProjectileStone), {-8.f, 0.f, 0.f});
    n->GetComponent<BaseProjectile>()->MoveParabol(caster, 4.f, target->node(), true);
    const double t0 = f.Now();
    // The stone going inactive marks its landing. At speed 4 the arc takes about 2.24 s; a
    // straight flight of 8 units would take 2 s and miss the 0.1 s tolerance.
    ASSERT_TRUE(f.StepUntil([&] { return !n->activeSelf(); }, 10.0));
    // A Catmull-Rom arc from (-8,0) through (-4,2) to (0,0) is a little over 8.9 units long.
    EXPECT_NEAR(f.Now() - t0, 8.95 / 4.0, 0.1);
}

TEST(HazardEdges, TornadoEmittersLoopWhileItSweepsAndStopLoopingWhenItFades) {
    auto tpl = BuildPooledTemplate(PrefabName::TornadoOwl);  // outlives the fixture's pool
    auto* swirl = engine::Node::Create("swirl", tpl.get())->AddComponent<engine::ParticleSystem>();
    // Both switches are off in the template, so looping and playing on the spawned copy can only
    // come from StartMove.
    swirl->main.looping = false;
    swirl->main.playOnAwake = false;
    BattleFixture f{DataPatch()};
    engine::Node* t = Morrowfen::battle::Spawn(tpl.get(), {-6.f, 0.f, 0.f});
    auto* tornado = t->GetComponent<TornadoController>();
    // Looked up on the spawned instance, because swirl above belongs to the template and is not
    // the emitter that plays.
    auto* p = t->Find("swirl")->GetComponent<engine::ParticleSystem>();
    EXPECT_FALSE(p->isPlaying());
    tornado->StartMove(true, 0.35f);
    EXPECT_TRUE(p->main.looping);
    EXPECT_TRUE(p->isPlaying());
    // The checks straddle the end of the sweep: 0.1 s before it the emitter still loops, 0.05 s
    // after it looping is off but the object is active, and 0.35 s after it the object has gone
    // back.
    f.StepSeconds(tornado->timeActive - 0.1);
    EXPECT_TRUE(p->main.looping);
    f.StepSeconds(0.15);
    EXPECT_FALSE(p->main.looping);
    EXPECT_TRUE(t->activeSelf());
    f.StepSeconds(0.3);
    EXPECT_FALSE(t->activeSelf());
}

// A body that dies inside leaves the list, so its next life elsewhere on the lane is not burnt.
TEST(HazardEdges, BurningGroundForgetsACharacterThatDiedInIt) {
    BattleFixture f(Still(DataPatch(), "Chomper"));
    auto* enemy = f.Spawn(CharacterID::Chomper, false, 0.f);
    engine::Node* ground = Morrowfen::battle::Spawn(f.prefabs->GetPrefab(PrefabName::FlameGround), {0.f, 0.f, 0.f});
    auto* fg = ground->GetComponent<FlameGroundController>();
    fg->StartBurn(nullptr, true);
    f.Step(2);
    EXPECT_EQ(fg->listCharacterInRange.size(), 1u);
    enemy->TakeDamage(1e9f);
    f.Step(2);
    EXPECT_EQ(fg->listCharacterInRange.size(), 0u);
    // Two seconds outlast the death animation and the one-second wait before the pool takes the
    // body back.
    f.StepSeconds(2.0);
    EXPECT_FALSE(enemy->node()->activeSelf());
    auto* again = f.Spawn(CharacterID::Chomper, false, 8.f);
    // The test depends on this reuse: only if the same object returns could an entry left in the
    // ground's list burn the new life at x = 8, far from the fire at x = 0.
    EXPECT_EQ(again, enemy);
    f.StepSeconds(0.5);
    EXPECT_EQ(again->health(), again->maxHealth);
    EXPECT_EQ(fg->listCharacterInRange.size(), 0u);
}
