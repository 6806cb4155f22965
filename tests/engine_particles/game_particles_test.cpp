// The game's particle components on the pool: MyParticle flies off and returns itself after its
// emitter's lifetime; MySpawnParticle spawns pooled particles at a paced rate, once or looping.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/harness/Harness.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "effects/MyParticle.h"
#include "effects/MySpawnParticle.h"
#include "pool/SimplePool.h"

namespace {

using engine::Node;
using TalvexFramework::MyParticle;
using TalvexFramework::MySpawnParticle;
using TalvexFramework::SimplePool;

std::unique_ptr<Node> FlyingSpark(float speed, float lifetime) {
    auto tpl = Node::NewDetached("spark");
    auto* mp = tpl->AddComponent<MyParticle>();
    mp->minSpeed = mp->maxSpeed = speed;
    Node* fx = Node::Create("fx", tpl.get());
    fx->AddComponent<engine::ParticleSystem>()->main.startLifetime = lifetime;
    return tpl;
}

TEST(MyParticleTest, FliesAlongItsForwardAndReturnsAfterTheLifetime) {
    engine::Harness h(3, 0.02);
    auto tpl = FlyingSpark(4.f, 1.5f);
    // Turned +90 degrees about y: forward is +x.
    Node* a = SimplePool::Spawn(tpl.get(), {1, 2, 0}, engine::EulerToQuat({0, 90, 0}));
    h.Step(50);  // 1 s at 4 units / s
    EXPECT_NEAR(a->position().x, 5.f, 0.05f);
    EXPECT_NEAR(a->position().y, 2.f, 1e-4);
    EXPECT_TRUE(a->activeSelf());
    h.Step(26);  // past 1.5 s: back in the pool
    EXPECT_FALSE(a->activeSelf());
    // Spawned again, it starts over from where it is put.
    Node* b = SimplePool::Spawn(tpl.get(), {0, 0, 0}, engine::EulerToQuat({0, 90, 0}));
    EXPECT_EQ(a, b);
    h.Step(25);
    EXPECT_NEAR(b->position().x, 2.f, 0.05f);
}

TEST(MyParticleTest, StopsAfterTenUnitsAndDeactivationStopsEverything) {
    engine::Harness h(3, 0.02);
    auto tpl = FlyingSpark(40.f, 2.f);
    Node* a = SimplePool::Spawn(tpl.get(), {0, 0, 0}, engine::EulerToQuat({0, 90, 0}));
    h.Step(50);
    EXPECT_NEAR(a->position().x, 10.f, 1e-3);  // 10 units, then it rests
    a->SetActive(false);
    a->SetPosition({0, 0, 0});
    h.Step(100);
    EXPECT_EQ(a->position(), glm::vec3(0.f));  // no movement, no return while hidden
    EXPECT_FALSE(a->activeSelf());
}

class SpawnParticleTest : public ::testing::Test {
protected:
    engine::Harness h{5, 0.02};
    std::unique_ptr<Node> dot = Node::NewDetached("dot");
    Node* emitterNode = nullptr;
    MySpawnParticle* sp = nullptr;

    void Make(bool loop) {
        emitterNode = Node::Create("emitter");
        emitterNode->SetActive(false);
        emitterNode->SetPosition({10, 0, 0});
        Node::Create("spawnPoint", emitterNode);
        auto* ps = emitterNode->AddComponent<engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->shape.radius = 0.5f;
        sp = emitterNode->AddComponent<MySpawnParticle>();
        sp->particlePrefab = dot.get();
        sp->minEmision = 4;
        sp->maxEmision = 5;  // always 4: the upper end is excluded
        sp->isLoop = loop;
        emitterNode->SetActive(true);
    }
    std::vector<Node*> Spawned() {
        std::vector<Node*> out;
        for (auto& r : h.world().roots())
            if (r->name().rfind("dot (", 0) == 0) out.push_back(r.get());
        return out;
    }
};

TEST_F(SpawnParticleTest, EmitsItsCountPacedThenStops) {
    Make(false);
    EXPECT_EQ(sp->trSpawnPoint->name(), "spawnPoint");
    sp->Play(0.f);  // 4 particles, 0.25 s apart; the first at once
    EXPECT_TRUE(sp->isPlaying);
    EXPECT_EQ(Spawned().size(), 1u);
    h.Step(13);  // 0.26 s
    EXPECT_EQ(Spawned().size(), 2u);
    h.Step(40);
    EXPECT_EQ(Spawned().size(), 4u);
    EXPECT_FALSE(sp->isPlaying);
    for (Node* d : Spawned()) EXPECT_LE(glm::length(glm::vec2(d->position()) - glm::vec2(10, 0)), 0.5f + 1e-4);
}

TEST_F(SpawnParticleTest, LoopsUntilStoppedAndADelayPacesIt) {
    Make(true);
    sp->Play(0.1f);  // every 0.1 s
    h.Step(50);      // 1 s: the first and ten more
    EXPECT_EQ(Spawned().size(), 11u);
    sp->Stop();
    EXPECT_FALSE(sp->isPlaying);
    h.Step(50);
    EXPECT_EQ(Spawned().size(), 11u);
    // Playing again restarts; deactivation stops it.
    sp->Play(0.1f);
    sp->Play(0.1f);  // each start emits at once; the restart replaces the running emission
    EXPECT_EQ(Spawned().size(), 13u);
    h.Step(26);  // 0.52 s: five more, not ten
    EXPECT_EQ(Spawned().size(), 18u);
    emitterNode->SetActive(false);
    EXPECT_FALSE(sp->isPlaying);
    h.Step(20);
    EXPECT_EQ(Spawned().size(), 18u);
}

}  // namespace
