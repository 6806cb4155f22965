// Rigid bodies and sensors over frames: gravity, velocity, the fixed 50 Hz step on scaled time,
// kinematic switching, sensor enter and exit as bodies move through or leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerReceiver.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace {

using engine::Node;

struct TriggerLog : engine::Component, engine::ITriggerReceiver {
    ENGINE_COMPONENT(TriggerLog)
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        log->push_back(node()->name() + " enter " + other->node()->name());
    }
    void OnTriggerExit2D(engine::Collider2D* other) override {
        log->push_back(node()->name() + " exit " + other->node()->name());
    }
};

TEST(Bodies, DynamicBodyFallsUnderGravityOnTheFixedStep) {
    engine::Harness h;  // 60 frames per second
    Node* rock = Node::Create("rock");
    rock->SetPosition({0, 10, 5});
    rock->AddComponent<engine::BoxCollider2D>();
    auto* rb = rock->AddComponent<engine::Rigidbody2D>();
    auto& pw = engine::PhysicsWorld2D::Of(h.world());
    h.Step(60);
    EXPECT_EQ(pw.stepCount(), 50);
    // 50 steps of 0.02 s, velocity first then position: y = 10 - g dt^2 n (n + 1) / 2.
    const float expect = 10.f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    EXPECT_NEAR(rock->position().y, expect, 1e-3);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3);
    EXPECT_FLOAT_EQ(rock->position().z, 5.f);  // depth kept

    // Time scale 0 holds physics.
    engine::Time::SetTimeScale(0.f);
    const float held = rock->position().y;
    h.Step(30);
    EXPECT_EQ(rock->position().y, held);
    EXPECT_EQ(pw.stepCount(), 50);
    engine::Time::SetTimeScale(1.f);

    // Half time scale: half the steps.
    engine::Time::SetTimeScale(0.5f);
    h.Step(60);
    EXPECT_EQ(pw.stepCount(), 75);
    engine::Time::SetTimeScale(1.f);
}

TEST(Bodies, VelocityKinematicSwitchAndSpinMoveTheNode) {
    engine::Harness h;
    Node* frag = Node::Create("fragment");
    frag->SetLocalEulerAngles({0, 90, 0});  // a turn the body must not undo
    auto* rb = frag->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
    frag->AddComponent<engine::CircleCollider2D>(0.3f);
    h.Step(60);
    EXPECT_EQ(frag->position(), glm::vec3(0.f));  // kinematic: no gravity

    // Broken off: dynamic with a kick; gravity off to read the velocity cleanly.
    rb->SetKinematic(false);
    rb->SetGravityScale(0.f);
    rb->SetAngularDrag(0.f);
    rb->SetVelocity(glm::vec3(3, 4, 9));  // z dropped
    rb->SetAngularVelocity(90.f);
    h.Step(60);  // 1 s
    EXPECT_NEAR(frag->position().x, 3.f, 1e-3);
    EXPECT_NEAR(frag->position().y, 4.f, 1e-3);
    EXPECT_NEAR(rb->rotation(), 90.f, 0.5f);
    // The spin is about z on top of the node's own turn about y.
    const glm::vec3 fwd = frag->TransformDirection({0, 0, 1});
    EXPECT_NEAR(fwd.y, 1.f, 1e-2);

    // Made kinematic again: it stops, and code can put it back.
    rb->SetKinematic(true);
    frag->SetPosition({0, 0, 0});
    h.Step(30);
    EXPECT_EQ(rb->velocity(), glm::vec2(0.f));
    EXPECT_NEAR(frag->position().x, 0.f, 1e-5);
}

TEST(Bodies, DynamicBodyLandsOnAStaticCollider) {
    engine::Harness h;
    Node* ground = Node::Create("ground");
    ground->SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider2D>(glm::vec2(20, 1));
    Node* box = Node::Create("box");
    box->SetPosition({0, 3, 0});
    box->AddComponent<engine::BoxCollider2D>();
    box->AddComponent<engine::Rigidbody2D>();
    h.StepSeconds(3);
    EXPECT_NEAR(box->position().y, 0.f, 0.05f);  // resting on the ground's top at -0.5
}

class Sensors : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the world: its teardown still reports exits
    engine::Harness h;
    Node* MakeSensor(const char* name, float x, float width) {
        Node* n = Node::Create(name);
        n->SetPosition({x, 0, 0});
        n->AddComponent<engine::BoxCollider2D>(glm::vec2(width, 1))->SetTrigger(true);
        n->AddComponent<TriggerLog>()->log = &log;
        return n;
    }
    Node* MakeWalker(const char* name, float x) {
        Node* n = Node::Create(name);
        n->SetPosition({x, 0, 0});
        n->AddComponent<engine::BoxCollider2D>(glm::vec2(0.5f, 0.5f));
        n->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
        n->AddComponent<TriggerLog>()->log = &log;
        return n;
    }
};

TEST_F(Sensors, EnterAndExitOnceEachAsABodyMovesThrough) {
    MakeSensor("flames", 0, 2);  // x from -1 to 1
    Node* w = MakeWalker("walker", -3.5f);  // 0.5 wide: overlaps while x is within (-1.25, 1.25)
    w->GetComponent<engine::Rigidbody2D>()->SetVelocity(glm::vec2(2, 0));
    h.StepSeconds(0.9);  // x = -1.7
    EXPECT_TRUE(log.empty());
    h.StepSeconds(0.3);  // x = -1.1
    EXPECT_EQ(log, (std::vector<std::string>{"flames enter walker", "walker enter flames"}));
    h.StepSeconds(1.0);  // x = 0.9, still inside
    EXPECT_EQ(log.size(), 2u);
    h.StepSeconds(0.5);  // x = 1.9
    EXPECT_EQ(log, (std::vector<std::string>{"flames enter walker", "walker enter flames", "flames exit walker",
                                             "walker exit flames"}));
}

TEST_F(Sensors, MovedByCodeAndLeavingTheWorldReportExit) {
    MakeSensor("flames", 0, 2);
    Node* w = MakeWalker("walker", -5);
    h.Step(3);
    w->SetPosition({0.2f, 0, 0});  // teleported in (a spawn or a push)
    h.Step(2);
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    w->SetActive(false);  // returned to the pool: the sensor hears at once
    EXPECT_EQ(log, (std::vector<std::string>{"flames exit walker"}));
    w->SetActive(true);
    h.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"flames exit walker", "flames enter walker", "walker enter flames"}));
}

TEST_F(Sensors, StaticPairsNeverReportAndIgnoredLayersDoNot) {
    MakeSensor("flames", 0, 2);
    Node* rock = Node::Create("rock");
    rock->AddComponent<engine::BoxCollider2D>();
    rock->AddComponent<TriggerLog>()->log = &log;
    h.Step(5);
    EXPECT_TRUE(log.empty());  // neither side has a body

    Node* w = MakeWalker("walker", 0);
    w->SetLayer(engine::Layers::PlayerArmy);
    engine::Physics2D::IgnoreLayerCollision(engine::Layers::Default, engine::Layers::PlayerArmy);
    h.Step(5);
    EXPECT_TRUE(log.empty());
    engine::Physics2D::IgnoreLayerCollision(engine::Layers::Default, engine::Layers::PlayerArmy, false);
    h.Step(2);
    // The sensor pair reports; walker and rock overlap too, but neither is a sensor.
    EXPECT_EQ(log, (std::vector<std::string>{"flames enter walker", "walker enter flames"}));
}

TEST_F(Sensors, DestroyingTheOtherSideInsideACallbackIsSafe) {
    Node* s = MakeSensor("flames", 0, 2);
    struct Killer : engine::Component, engine::ITriggerReceiver {
        ENGINE_COMPONENT(Killer)
        void OnTriggerEnter2D(engine::Collider2D* other) override { engine::World::Current().DestroyImmediate(other->node()); }
    };
    s->AddComponent<Killer>();
    MakeWalker("a", 0.1f);
    MakeWalker("b", -0.1f);
    h.Step(3);
    // Each walker died before hearing its own enter; its leaving the world is an exit.
    EXPECT_EQ(log, (std::vector<std::string>{"flames enter a", "flames exit a", "flames enter b", "flames exit b"}));
    h.Step(3);
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace

namespace {

// A world of static colliders alone (the home screen's tap targets) skips its physics steps; what
// code moved in the meantime must still be where it was put for the next query, and for the first
// body that comes.
TEST_F(Sensors, StaticCollidersMovedWhileNothingSimulatesAreFoundWhereTheyAre) {
    Node* flames = MakeSensor("flames", -10, 2);
    for (int f = 0; f < 30; ++f) {
        flames->SetPosition({-10.f + static_cast<float>(f) / 3.f, 0, 0});  // ends at x = -0.33
        h.Step();
    }
    flames->SetPosition({0, 0, 0});
    h.Step();
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({-5, 0}, {1, 0});
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_NEAR(hit.point.x, -1.f, 1e-4f) << "the ray meets the sensor's left edge at its new place";
    EXPECT_TRUE(log.empty());
    // A body arrives on top of it: the pair is found in the first step after.
    MakeWalker("walker", 0.5f);
    h.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"flames enter walker", "walker enter flames"}));
}

}  // namespace
