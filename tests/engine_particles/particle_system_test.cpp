// Particle emission and simulation: rate, bursts, lifetime, start delay, looping, stop and clear,
// over-lifetime colour and size, gravity, shape radius, children, and a replay with the same seed.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "engine/harness/Harness.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace {

using engine::Node;
using engine::ParticleSystem;

// An emitter set up before its node becomes active (as a template would be).
ParticleSystem* Emitter(const char* name, Node* parent, const std::function<void(ParticleSystem&)>& setup) {
    Node* n = Node::Create(name, parent);
    // Deactivated before the component is added: on an active node playOnAwake could start the
    // system with default settings. SetActive(true) comes after setup, so the first play sees the
    // final values.
    n->SetActive(false);
    auto* ps = n->AddComponent<ParticleSystem>();
    setup(*ps);
    n->SetActive(true);
    return ps;
}

class Particles : public ::testing::Test {
protected:
    engine::Harness h{7, 0.02};  // 50 frames per second
};

// The count levels off at rate times lifetime, 20 * 0.5 = 10. One particle either way is allowed,
// for births and deaths that fall on a frame's edge.
TEST_F(Particles, RateOverTimeEmitsSteadilyAndLifetimeEndsParticles) {
    auto* ps = Emitter("smoke", nullptr, [](ParticleSystem& ps) {
        ps.main.startLifetime = 0.5f;
        ps.emission.rateOverTime = 20.f;
    });
    h.Step(50);  // 1 s
    // 20 a second, each living 0.5 s: about 10 alive at any time.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_TRUE(ps->isPlaying());
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(Particles, BurstsFireAtTheirTimesForTheirCycles) {
    auto* ps = Emitter("hit", nullptr, [](ParticleSystem& ps) {
        ps.main.looping = false;
        ps.main.duration = 1.f;
        ps.main.startLifetime = 10.f;
        ps.emission.rateOverTime = 0.f;
        // The first burst emits 5 at time 0, once. The second emits 2 at 0.5 s and repeats for 3
        // cycles 0.1 s apart, so at 0.5, 0.6 and 0.7 s. Equal minimum and maximum counts keep the
        // totals exact: 5 + 3 * 2 = 11.
        ps.emission.bursts = {{0.f, 5, 5, 1, 0.f}, {0.5f, 2, 2, 3, 0.1f}};
    });
    h.Step();
    EXPECT_EQ(ps->particleCount(), 5);  // the burst at 0 in the first frame
    h.Step(24);                         // t = 0.5: the first of the repeated bursts
    EXPECT_EQ(ps->particleCount(), 7);
    // Frame 40, t = 0.8 s, well past the last repeat: 7 + 2 + 2 = 11.
    h.Step(15);  // 0.6 and 0.7
    EXPECT_EQ(ps->particleCount(), 11);
    // Now at 1.8 s, beyond the 1 s duration. A looping system would have burst again; the 10 s
    // lifetime keeps the old particles in the count.
    h.Step(50);
    EXPECT_EQ(ps->particleCount(), 11);  // one cycle only
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // particles still alive
}

TEST_F(Particles, LoopingRestartsBurstsEachCycleAndTurningItOffEndsAfterTheCycle) {
    auto* ps = Emitter("tornado", nullptr, [](ParticleSystem& ps) {
        ps.main.duration = 0.5f;
        ps.main.startLifetime = 0.2f;
        ps.emission.rateOverTime = 0.f;
        ps.emission.bursts = {{0.f, 3, 3, 1, 0.f}};
    });
    int bursts = 0, last = 0;
    for (int i = 0; i < 95; ++i) {  // 1.9 s: cycles start at 0, 0.5, 1 and 1.5
        h.Step();
        // A rise in the count marks a burst. This works because particles live 0.2 s and cycles
        // last 0.5 s, so the count is back at 0 before the next burst.
        if (ps->particleCount() > last) ++bursts;
        last = ps->particleCount();
    }
    EXPECT_EQ(bursts, 4);
    ps->main.looping = false;  // a fade: the cycle runs out, live particles finish
    // Looping goes off at 1.9 s, inside the cycle that began at 1.5 s. That cycle ends at 2 s
    // without a new burst, and this step runs on to 2.4 s.
    h.Step(25);
    EXPECT_FALSE(ps->isEmitting());
    h.Step(15);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StartDelayStopClearAndPlayOnAwake) {
    auto* ps = Emitter("spark", nullptr, [](ParticleSystem& ps) {
        ps.main.playOnAwake = false;
        ps.emission.rateOverTime = 50.f;
        ps.main.startLifetime = 1.f;
        ps.main.startDelay = 0.3f;
    });
    h.Step(10);
    EXPECT_EQ(ps->particleCount(), 0);  // not played
    ps->Play();
    // Play() starts the delay: 14 frames of 0.02 s are short of 0.3 s. After 11 more, 0.5 - 0.3 =
    // 0.2 s of emission at 50 a second gives about 10.
    h.Step(14);  // 0.28 s: still waiting
    EXPECT_EQ(ps->particleCount(), 0);
    h.Step(11);  // 0.5 s: 0.2 s of emission
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->Stop();
    const int left = ps->particleCount();
    // Only 0.1 s passes and the oldest particle is about 0.2 s old with a life of 1 s, so none can
    // expire and the count must hold exactly.
    h.Step(5);
    EXPECT_EQ(ps->particleCount(), left);  // no new ones, the live ones fly on
    EXPECT_TRUE(ps->isPlaying());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    // isPlaying means emitting or having live particles. Stop ended the first and Clear the
    // second, so only now is it false.
    EXPECT_FALSE(ps->isPlaying());

    // Deactivation clears; with playOnAwake, activation plays again.
    ps->main.playOnAwake = true;
    // Without this the 0.3 s delay would outlast the five frames below and no particle would
    // appear.
    ps->main.startDelay = 0.f;
    ps->node()->SetActive(false);
    ps->node()->SetActive(true);
    EXPECT_TRUE(ps->isEmitting());
    h.Step(5);
    EXPECT_GT(ps->particleCount(), 0);
    ps->node()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, MotionGravityColourAndSizeOverLifetime) {
    auto* ps = Emitter("fountain", nullptr, [](ParticleSystem& ps) { ps.main.playOnAwake = false; });
    ps->shape.shape = engine::ParticleShape::Point;  // straight up the node's y
    ps->main.startSpeed = 10.f;
    ps->main.startLifetime = 2.f;
    ps->main.gravityModifier = 1.f;
    ps->main.startColor = {1, 0.5f, 0, 1};
    ps->overLifetime.colorEnabled = true;
    // Key times are fractions of the particle's life, not seconds, and the values multiply the
    // start colour and size.
    ps->overLifetime.color.keys = {{0.f, {1, 1, 1, 1}}, {1.f, {1, 1, 1, 0}}};
    ps->overLifetime.sizeEnabled = true;
    ps->overLifetime.size.keys = {{0.f, 1.f}, {1.f, 3.f}};
    ps->main.startSize = 2.f;
    ps->Emit(1);
    h.Step(50);  // 1 s, half its life
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    // Gravity has acted for 1 s, so 10 - 9.81 = 0.19 is left of the upward speed.
    EXPECT_NEAR(p.velocity.y, 10.f - 9.81f, 1e-3);
    // Velocity is updated before position in each step, so step k moves by the speed after k
    // gravity steps. The drop is g * dt^2 * (1 + ... + 50) = 9.81 * 0.0004 * 1275, about 5.0,
    // leaving y near 5.0 rather than the 5.095 of the exact parabola.
    EXPECT_NEAR(p.position.y, 10.f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-2);
    // Half way through life the alpha key gives 0.5 * 1. Green keeps its start value, 0.5 * 1, and
    // size is 2 * 2 = 4.
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3);
    EXPECT_NEAR(p.size, 4.f, 1e-3);
}

TEST_F(Particles, ShapeRadiusBoundsStartPositionsAndWorldSpaceLeavesParticlesBehind) {
    auto* ps = Emitter("ring", nullptr, [](ParticleSystem& ps) { ps.main.playOnAwake = false; });
    ps->shape.radius = 2.f;
    ps->main.startSpeed = 0.f;
    ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps->node()->SetPosition({5, 0, 0});
    ps->Emit(200);
    float maxR = 0.f;
    for (const auto& p : ps->particles()) maxR = std::max(maxR, glm::length(p.position - glm::vec3(5, 0, 0)));
    EXPECT_LE(maxR, 2.f + 1e-4);
    // With 200 draws some must land near the rim; a maximum well below 2 would mean the radius
    // isn't fully used.
    EXPECT_GT(maxR, 1.8f);
    ps->node()->SetPosition({-5, 0, 0});  // world-space particles stay where they were born
    // Born within 2 of x = 5, so x is at least 3 even though the node is now at -5.
    EXPECT_GT(ps->WorldPosition(ps->particles()[0]).x, 2.9f);
    ps->main.simulationSpace = engine::ParticleSimulationSpace::Local;
    // The check below reads particle 0, so the world-space ones must be gone first. In local space
    // the new one is placed relative to the node, at most -5 + 2 = -3.
    ps->Clear();
    ps->Emit(1);
    EXPECT_LT(ps->WorldPosition(ps->particles()[0]).x, -2.9f);
}

TEST_F(Particles, PlayAndStopReachChildrenAndScaledTimeHoldsThem) {
    auto quiet = [](ParticleSystem& ps) { ps.main.playOnAwake = false; };
    auto* parent = Emitter("effect", nullptr, quiet);
    auto* child = Emitter("sparks", parent->node(), quiet);
    auto* off = Emitter("off", parent->node(), quiet);
    off->node()->SetActive(false);
    parent->Play();
    EXPECT_TRUE(child->isEmitting());
    // Play passes over children whose node is inactive.
    EXPECT_FALSE(off->isEmitting());
    // The time scale is global, so it is set back to 1 before the test goes on.
    engine::Time::SetTimeScale(0.f);
    h.Step(20);
    EXPECT_EQ(child->particleCount(), 0);  // no time passes at time scale 0
    engine::Time::SetTimeScale(1.f);
    h.Step(20);
    EXPECT_GT(child->particleCount(), 0);
    // The first argument takes the children along. Clearing as well makes the child stop playing
    // at once instead of when its last particle dies.
    parent->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(child->isPlaying());
}

TEST(ParticlesReplay, SameSeedSameParticles) {
    // Each run has its own harness with the same seed, destroyed before the next run starts, so
    // nothing carries over between them.
    auto run = [] {
        engine::Harness h(42, 0.02);
        auto* ps = Emitter("dust", nullptr, [](ParticleSystem& ps) {
            // Ranges rather than constants, so that speed and lifetime depend on random draws and
            // a change in their order would show.
            ps.main.startSpeed = {1.f, 4.f};
            ps.main.startLifetime = {0.5f, 1.5f};
        });
        h.Step(40);
        std::vector<float> xs;
        // Position and lifetime go into one number, so a difference in either normally breaks the
        // exact comparison.
        for (const auto& p : ps->particles()) xs.push_back(p.position.x + p.lifetime);
        return xs;
    };
    const auto a = run(), b = run();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(ParticlesReplay, EffectsLeaveTheGameRandomStreamAlone) {
    auto nextDraw = [](bool withEffect) {
        engine::Harness h(7, 0.02);
        if (withEffect) Emitter("spark", nullptr, [](ParticleSystem&) {});
        h.Step(10);
        // The next draw shows how far the default stream has advanced. If the emitter had taken
        // even one number from it in those 10 frames, the two runs would differ here.
        return engine::Random::Default().NextU64();
    };
    EXPECT_EQ(nextDraw(false), nextDraw(true)) << "a battle's draws must not depend on which effects play";
}

}  // namespace
