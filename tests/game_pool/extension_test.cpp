// Element lookup by name and the keep-what-is-NaN setters of the transform and vector helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/harness/Harness.h"
#include "engine/scene/Node.h"
#include "pool/TransformExtension.h"

using namespace TalvexFramework;
using engine::Node;

namespace {

// The creation order matters. The panel with its nested bt_close comes first, so a plain
// depth-first walk would still return the nested one after the direct child is added. The direct
// child has to win although it is the later sibling.
TEST(TransformExtensionTest, FindPrefersADirectChildOverAnEarlierDeepMatch) {
    engine::Harness h;
    Node* root = Node::Create("screen");
    Node* panel = Node::Create("panel", root);
    Node* deep = Node::Create("bt_close", panel);
    EXPECT_EQ(TransformExtension::FindTransformRecursive(root, "bt_close"), deep);
    Node* direct = Node::Create("bt_close", root);
    EXPECT_EQ(TransformExtension::FindTransformRecursive(root, "bt_close"), direct);
    EXPECT_EQ(TransformExtension::FindTransformRecursive(root, "missing"), nullptr);
    EXPECT_EQ(TransformExtension::FindTransformRecursive(nullptr, "panel"), nullptr);
}

TEST(TransformExtensionTest, ChangePositionAndScaleKeepNaNComponents) {
    engine::Harness h;
    Node* parent = Node::Create("parent");
    parent->SetPosition({10.f, 0.f, 0.f});
    Node* n = Node::Create("n", parent);
    n->SetPosition({1.f, 2.f, 3.f});
    TransformExtension::ChangePosition(n, kKeep, 5.f);
    // With the parent at x = 10, n has world x 1 but local x -9. Keeping the local component while
    // writing a world position would give -9 here.
    EXPECT_EQ(n->position(), glm::vec3(1.f, 5.f, 3.f));  // world position, not local
    n->SetLocalScale({2.f, 2.f, 2.f});
    TransformExtension::ChangeLocalScale(n, kKeep, kKeep, -1.f);
    EXPECT_EQ(n->localScale(), glm::vec3(2.f, 2.f, -1.f));
}

// Arguments left out at the end count as kept, as the call with a single 0 shows: y and z stay 2
// and 3. Zero itself is a real value and replaces x; only NaN means keep.
TEST(VectorExtensionTest, ChangeMemberReplacesOnlyGivenComponents) {
    EXPECT_EQ(VectorExtension::ChangeMember(glm::vec2(1.f, 2.f), kKeep, 7.f), glm::vec2(1.f, 7.f));
    EXPECT_EQ(VectorExtension::ChangeMember(glm::vec3(1.f, 2.f, 3.f), 0.f), glm::vec3(0.f, 2.f, 3.f));
    EXPECT_EQ(VectorExtension::ChangeMember(glm::vec3(1.f, 2.f, 3.f), kKeep, kKeep, kKeep), glm::vec3(1.f, 2.f, 3.f));
}

}  // namespace
