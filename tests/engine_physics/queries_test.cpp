// Ray casts, circle casts and point overlaps against layer masks, and the transform sync in front
// of every query.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/harness/Harness.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {

using engine::Layers;
using engine::Node;
using engine::Physics2D;

const uint32_t kPlayer = 1u << Layers::PlayerArmy;
const uint32_t kOpponent = 1u << Layers::OpponentArmy;

Node* Box(const char* name, glm::vec2 at, int layer, glm::vec2 size = {1, 1}) {
    Node* n = Node::Create(name);
    n->SetLayer(layer);
    n->SetPosition({at.x, at.y, 3.f});  // z plays no part
    n->AddComponent<engine::BoxCollider2D>(size);
    return n;
}

class Queries : public ::testing::Test {
protected:
    engine::Harness h;
};

TEST_F(Queries, RaycastFindsTheFirstHitOnTheMaskedLayerOnly) {
    Box("ally", {1, 0}, Layers::PlayerArmy);
    Node* near = Box("near", {3, 0}, Layers::OpponentArmy);
    Box("far", {6, 0}, Layers::OpponentArmy);
    Box("behind", {-3, 0}, Layers::OpponentArmy);

    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.node, near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4);
    EXPECT_EQ(hit.rigidbody, nullptr);

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kPlayer).node->name(), "ally");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.4f, kOpponent));  // stops short of its edge
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {2, 0}, 2.6f, kOpponent));   // direction is normalised
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, 1u << Layers::UI));
}

TEST_F(Queries, RaycastAllReturnsEveryHitByDistanceOncePerCollider) {
    Box("c", {7, 0}, Layers::OpponentArmy);
    Box("a", {2, 0}, Layers::OpponentArmy);
    Box("ally", {4, 0}, Layers::PlayerArmy);
    Node* cap = Node::Create("b");
    cap->SetLayer(Layers::OpponentArmy);
    cap->SetPosition({4.5f, 0, 0});
    cap->AddComponent<engine::CapsuleCollider2D>(glm::vec2(3, 1), engine::CapsuleDirection2D::Horizontal);

    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20.f, kOpponent);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].node->name(), "a");
    EXPECT_EQ(hits[1].node->name(), "b");
    EXPECT_NEAR(hits[1].distance, 3.f, 1e-3);  // the capsule's round end at 4.5 - 1.5
    EXPECT_EQ(hits[2].node->name(), "c");
    EXPECT_LT(hits[0].distance, hits[1].distance);

    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20.f, kOpponent | kPlayer).size(), 4u);
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {-1, 0}, 20.f, kOpponent).empty());
}

TEST_F(Queries, RayStartingInsideAColliderSeesItAtDistanceZero) {
    Node* pressed = Box("pressed", {0.2f, 0}, Layers::OpponentArmy);
    Box("next", {3, 0}, Layers::OpponentArmy);
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 5.f, kOpponent);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.node, pressed);
    EXPECT_FLOAT_EQ(hit.distance, 0.f);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 5.f, kOpponent).size(), 2u);

    Physics2D::SetQueriesStartInColliders(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 5.f, kOpponent).node->name(), "next");
    Physics2D::SetQueriesStartInColliders(true);
}

TEST_F(Queries, CircleCastReachesTheFarEdgeAndCountsStartOverlaps) {
    // Sweep a circle of radius 1 from x = 0 for 2 units: it touches whatever lies within x <= 3.
    Box("touching", {0.8f, 0}, Layers::OpponentArmy, {0.2f, 0.2f});  // overlaps the start circle
    Box("middle", {2, 0.9f}, Layers::OpponentArmy, {0.2f, 0.2f});    // above the axis, within reach
    Box("edge", {3.05f, 0}, Layers::OpponentArmy, {0.2f, 0.2f});     // near edge at 2.95
    Box("beyond", {3.2f, 0}, Layers::OpponentArmy, {0.2f, 0.2f});    // near edge at 3.1
    Box("high", {2, 2.3f}, Layers::OpponentArmy, {0.2f, 0.2f});      // too far above
    Box("ally", {1.5f, 0}, Layers::PlayerArmy, {0.2f, 0.2f});

    auto hits = Physics2D::CircleCastAll({0, 0}, 1.f, {1, 0}, 2.f, kOpponent);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.node->name());
    EXPECT_EQ(names, (std::vector<std::string>{"touching", "middle", "edge"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 0.f);
    EXPECT_NEAR(hits[2].distance, 1.95f, 0.02f);
    EXPECT_NEAR(hits[2].centroid.x, 1.95f, 0.02f);
    EXPECT_NEAR(hits[2].point.x, 2.95f, 0.02f);

    auto first = Physics2D::CircleCast({0, 0}, 1.f, {1, 0}, 2.f, kOpponent);
    EXPECT_EQ(first.node->name(), "touching");
    // Facing the other way reaches nothing but the start overlap.
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 1.f, {-1, 0}, 2.f, kOpponent).size(), 1u);
}

TEST_F(Queries, OverlapPointHonoursTheMask) {
    Node* a = Box("a", {0, 0}, Layers::OpponentArmy, {2, 2});
    Box("b", {0.5f, 0}, Layers::PlayerArmy, {2, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}, kOpponent)->node(), a);
    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}, kOpponent), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0}).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.f, 0}, 1.6f).size(), 1u);
}

TEST_F(Queries, NodesMovedOrRelayeredByCodeAreSeenByTheNextQuery) {
    Node* target = Box("t", {5, 0}, Layers::OpponentArmy);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent).distance, 4.5f, 1e-4);
    target->SetPosition({2, 0, 0});  // no frame in between
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent).distance, 1.5f, 1e-4);
    // A parent's move carries its child's collider.
    Node* parent = Node::Create("parent");
    target->SetParent(parent);
    parent->SetPosition({1, 0, 0});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent).distance, 2.5f, 1e-4);
    target->SetLayer(Layers::PlayerArmy);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent));
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kPlayer));
    // Scale and size changes rebuild the shape.
    target->SetLocalScale({3, 1, 1});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kPlayer).distance, 1.5f, 1e-4);
    target->GetComponent<engine::BoxCollider2D>()->SetSize({1.f / 3.f, 1});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kPlayer).distance, 2.5f, 1e-4);
}

TEST_F(Queries, TurnsAboutTheVerticalKeepColliderUprightAndTurnsAboutZRotateIt) {
    // A character turned to face along the lane, mirrored the way opponents are.
    Node* ch = Node::Create("character");
    ch->SetLayer(Layers::OpponentArmy);
    ch->SetPosition({4, 0, 0});
    ch->SetLocalEulerAngles({0, 90, 0});
    ch->SetLocalScale({1.2f, 1.2f, -1.2f});
    Node* col = Node::Create("collider", ch);
    col->SetLayer(Layers::OpponentArmy);
    col->AddComponent<engine::BoxCollider2D>(glm::vec2(1, 2));
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent).distance, 3.4f, 1e-4);
    EXPECT_TRUE(Physics2D::Raycast({0, 1.1f}, {1, 0}, 10.f, kOpponent));  // 2.4 tall

    // A bar 4 long turned 90 degrees about z stands upright.
    Node* bar = Box("bar", {0, 5}, Layers::Default, {4, 0.2f});
    bar->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(Physics2D::Raycast({-1, 6.5f}, {1, 0}, 2.f, 1u));
    EXPECT_FALSE(Physics2D::Raycast({1.5f, 4}, {0, 1}, 2.f, 1u));  // where it lay before the turn
}

TEST_F(Queries, DisabledCollidersAndInactiveNodesAreNotHit) {
    Node* t = Box("t", {3, 0}, Layers::OpponentArmy);
    auto* col = t->GetComponent<engine::BoxCollider2D>();
    col->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent));
    col->SetEnabled(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent));
    t->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent));
    t->SetActive(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent));
    engine::Destroy(t);
    h.Step();
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent));
}

TEST_F(Queries, HitsOnABodysChildColliderReportTheBody) {
    Node* body = Node::Create("fragment");
    body->SetPosition({3, 0, 0});
    auto* rb = body->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
    Node* part = Node::Create("part", body);
    part->SetLayer(Layers::OpponentArmy);
    part->SetLocalPosition({1, 0, 0});
    part->AddComponent<engine::CircleCollider2D>(0.5f);
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.node, part);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4);
    EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
    // Without its body the collider stays where it is, static.
    rb->SetEnabled(false);
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10.f, kOpponent);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4);
}

TEST_F(Queries, SensorsAreHitUnlessQueriesSkipTriggers) {
    Node* s = Box("sensor", {2, 0}, Layers::OpponentArmy);
    s->GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 5.f, kOpponent));
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5.f, kOpponent));
    EXPECT_TRUE(Physics2D::CircleCastAll({0, 0}, 0.5f, {1, 0}, 5.f, kOpponent).empty());
    Physics2D::SetQueriesHitTriggers(true);
}

}  // namespace

namespace {

// Queries sync only the nodes that moved since the last one: moves read by someone else first,
// moves of a grandparent, relayering a whole tree and colliders that leave while waiting to sync.
TEST_F(Queries, EveryKindOfMoveBetweenQueriesIsSeenWhenOnlyMovedNodesSync) {
    std::vector<Node*> row;
    for (int i = 0; i < 8; ++i) row.push_back(Box("r", {10.f + 2.f * i, 0}, Layers::OpponentArmy));
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kOpponent).distance, 9.5f, 1e-4);

    // Its world matrix was read (as drawing does) before the query: still synced.
    row[3]->SetPosition({4, 0, 0});
    EXPECT_EQ(row[3]->position().x, 4.f);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kOpponent).distance, 3.5f, 1e-4);

    // Moved there and back before the query: where it stands now.
    row[3]->SetPosition({1, 0, 0});
    row[3]->SetPosition({16, 0, 0});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kOpponent).distance, 9.5f, 1e-4);

    // A grandparent carries a collider two levels down.
    Node* top = Node::Create("top");
    Node* mid = Node::Create("mid", top);
    row[5]->SetParent(mid);
    top->SetPosition({-18.f, 0, 0});  // row[5] from 20 to 2
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kOpponent).distance, 1.5f, 1e-4);
    top->SetLayerRecursively(Layers::PlayerArmy);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kOpponent).distance, 9.5f, 1e-4);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kPlayer).distance, 1.5f, 1e-4);

    // A moved collider destroyed before any query leaves nothing behind.
    row[0]->SetPosition({0.5f, 5, 0});
    engine::World::Current().DestroyImmediate(row[0]);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kOpponent).distance, 11.5f, 1e-4);
    row[1]->SetPosition({3, 0, 0});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 40.f, kOpponent).distance, 2.5f, 1e-4);
}

}  // namespace
