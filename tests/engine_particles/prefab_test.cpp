// Particle systems and the game's particle components as prefab components.
#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "effects/MyParticle.h"
#include "effects/MySpawnParticle.h"

namespace {

// Component types are registered before any template is loaded, since the templates refer to them.
// The resource roots are global, so TearDown resets them for the tests that follow.
class ParticlePrefabs : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterParticleComponents();
        TalvexFramework::MyParticle::RegisterPrefabType();
        TalvexFramework::MySpawnParticle::RegisterPrefabType();
        engine::Resources::SetRoots({TEST_FIXTURES_DIR});
    }
    void TearDown() override { engine::Resources::ResetRoots(); }
};

TEST_F(ParticlePrefabs, EveryModuleReadsFromTheTemplate) {
    engine::Harness h;
    engine::Node* spark = engine::Instantiate(*engine::Resources::LoadPrefab("spark"));
    auto* mp = spark->GetComponent<TalvexFramework::MyParticle>();
    ASSERT_NE(mp, nullptr);
    EXPECT_FLOAT_EQ(mp->minSpeed, 2.f);
    // Checked with ASSERT because the next line dereferences it; instantiating the template must
    // already have linked the particle system.
    ASSERT_NE(mp->m_particle, nullptr);
    const auto& ps = *mp->m_particle;
    EXPECT_FALSE(ps.main.looping);
    EXPECT_FLOAT_EQ(ps.main.startLifetime.constant(), 0.8f);
    EXPECT_EQ(ps.main.startSpeed.max, 2.f);
    EXPECT_EQ(ps.main.simulationSpace, engine::ParticleSimulationSpace::World);
    // The green byte 0x88 is 136, read as 136 / 255 = 0.533.
    EXPECT_NEAR(ps.main.startColor.g, 0x88 / 255.f, 1e-4);
    ASSERT_EQ(ps.emission.bursts.size(), 1u);
    EXPECT_EQ(ps.emission.bursts[0].maxCount, 6);
    EXPECT_EQ(ps.shape.shape, engine::ParticleShape::Sphere);
    EXPECT_TRUE(ps.overLifetime.colorEnabled);
    EXPECT_EQ(ps.look.sprite, "Effects/spark");
    h.Step();
    // One frame is enough to fire the template's burst, which draws its count from 4 to 6. The
    // count is random, so only its limits are checked.
    EXPECT_GE(mp->m_particle->particleCount(), 4);
    EXPECT_LE(mp->m_particle->particleCount(), 6);
}

TEST_F(ParticlePrefabs, SpawnerNamesItsParticleTemplateByPath) {
    engine::Harness h;
    engine::Node* s = engine::Instantiate(*engine::Resources::LoadPrefab("sparker"));
    auto* sp = s->GetComponent<TalvexFramework::MySpawnParticle>();
    ASSERT_NE(sp, nullptr);
    // Pointers are compared: loading the same path twice must give the same template object, not
    // an equal copy.
    EXPECT_EQ(sp->particlePrefab, engine::Resources::LoadPrefab("spark"));
    EXPECT_TRUE(sp->isLoop);
    EXPECT_EQ(sp->trSpawnPoint, s->Find("point"));
    EXPECT_EQ(sp->m_particle, s->GetComponent<engine::ParticleSystem>());
}

TEST_F(ParticlePrefabs, BadRangeIsLocated) {
    try {
        engine::Resources::LoadPrefab("bad_range");
        // Reaching the next line means that the bad template was accepted, so the test fails
        // explicitly there.
        FAIL() << "no error";
    } catch (const engine::PrefabError& e) {
        // The error names the exact place in the template: the first component, its main module,
        // the startSpeed value.
        EXPECT_EQ(e.pointer(), "/components/0/main/startSpeed") << e.what();
    }
}

}  // namespace
