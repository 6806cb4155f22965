// Colliders and bodies as prefab components.
#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

namespace {

// Checks physics components loaded from prefab fixtures: one test instantiates a template and
// casts rays at the copy before and after it moves, the other expects a load to fail. Component
// registration and the resource roots are set up before each test, ahead of any load.
class PhysicsPrefabs : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterPhysicsComponents();
        engine::Resources::SetRoots({TEST_FIXTURES_DIR});
    }
    void TearDown() override { engine::Resources::ResetRoots(); }
};

TEST_F(PhysicsPrefabs, TemplateCollidersAndBodyWorkOnceInstantiated) {
    engine::Harness h;
    const engine::Node* tpl = engine::Resources::LoadPrefab("soldier");
    engine::Node* s = engine::Instantiate(*tpl);
    auto* rb = s->GetComponent<engine::Rigidbody2D>();
    // ASSERT leaves the test on null, since rb is dereferenced next.
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic());
    auto* cap = s->Find("collider")->GetComponent<engine::CapsuleCollider2D>();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->size(), glm::vec2(1, 2));
    EXPECT_TRUE(s->Find("reach")->GetComponent<engine::CircleCollider2D>()->isTrigger());

    const uint32_t opp = 1u << engine::Layers::OpponentArmy;
    // No frame has run since Instantiate, so the query itself must see the new colliders.
    auto hit = engine::Physics2D::Raycast({0, 1}, {1, 0}, 10.f, opp);  // the capsule's middle at y 1
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.node->name(), "collider");
    // The collider sits on a child, yet the hit reports the root's body.
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
    h.Step(60);  // walks left at 1 unit a second
    // Sixty steps make one second, so 3.5 - 1 = 2.5.
    EXPECT_NEAR(engine::Physics2D::Raycast({0, 1}, {1, 0}, 10.f, opp).distance, 2.5f, 1e-2);
}

TEST_F(PhysicsPrefabs, UnknownCapsuleDirectionIsLocated) {
    try {
        engine::Resources::LoadPrefab("bad_capsule");
        FAIL() << "no error";
    } catch (const engine::PrefabError& e) {
        // The path names the first component's direction field.
        EXPECT_EQ(e.pointer(), "/components/0/direction") << e.what();
    }
}

}  // namespace
