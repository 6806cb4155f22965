// The renderer keeps each sprite's quad and its sort keys between frames and looks again only at
// what its node or its settings say changed. Every change below must show in the very next frame,
// also for renderers whose place in the renderer's arrays moved (another one went away), for nodes
// that carry two renderers, and for nodes that the physics world watches too.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Three unit quads told apart by their red channel (1, 2, 3) side by side on one plane, each on a
// node of its own under one parent, drawn and kept for two frames before a change.
struct Scene {
    Camera* cam = nullptr;
    Node* parent = nullptr;
    SpriteRenderer* q[4] = {};  // q[1] .. q[3]
};

struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    // The red channels drawn in the next frame, in drawing order.
    std::vector<int> drawn;
    // Quads that must be drawn somewhere else than before the change.
    std::vector<int> moved;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KeptQuadTest : public RenderFixture, public ::testing::WithParamInterface<Case> {
protected:
    Scene Build() {
        Node* camNode = Node::Create("Main Camera");
        camNode->SetPosition({0.f, 0.f, -10.f});
        Scene s;
        s.cam = camNode->AddComponent<Camera>();
        s.cam->orthographicSize = 5.f;
        s.parent = Node::Create("parent");
        for (int id = 1; id <= 3; ++id) {
            Node* n = Node::Create("q" + std::to_string(id), s.parent);
            n->SetLocalPosition({static_cast<float>(id) * 1.5f - 3.f, 0.f, 0.f});
            s.q[id] = n->AddComponent<SpriteRenderer>();
            s.q[id]->SetSprite(Sprite::Blank({100, 100}));
            s.q[id]->SetColor(Rgb255(id, 0, 0));
        }
        return s;
    }
    // Top-left corner of quad `id` in the last frame (-1e9 when it was not drawn).
    glm::vec2 CornerOf(int id) const {
        for (const auto& call : device.lastFrame())
            for (size_t i = 0; i + 3 < call.vertices.size(); i += 4)
                if (call.vertices[i].r == id) return {call.vertices[i].x, call.vertices[i].y};
        return glm::vec2(-1e9f);
    }
};

TEST_P(KeptQuadTest, TheNextFrameShowsTheChange) {
    Scene s = Build();
    Frame();
    Frame();  // drawn from what was kept
    ASSERT_EQ(Drawn(), (std::vector<int>{1, 2, 3}));
    glm::vec2 before[4];
    for (int id = 1; id <= 3; ++id) before[id] = CornerOf(id);
    GetParam().change(s);
    Frame();
    EXPECT_EQ(Drawn(), GetParam().drawn);
    for (int id = 1; id <= 3; ++id) {
        const bool shouldMove = std::find(GetParam().moved.begin(), GetParam().moved.end(), id) != GetParam().moved.end();
        if (CornerOf(id).x < -1e8f) continue;  // not drawn: checked above
        EXPECT_EQ(CornerOf(id) != before[id], shouldMove) << "quad " << id;
    }
    // And the frame after, drawn again from what was kept, is the same.
    const std::vector<int> again = Drawn();
    glm::vec2 now[4];
    for (int id = 1; id <= 3; ++id) now[id] = CornerOf(id);
    Frame();
    EXPECT_EQ(Drawn(), again);
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(CornerOf(id), now[id]) << "quad " << id;
}

void Up(Node* n) { n->SetLocalPosition(n->localPosition() + glm::vec3(0.f, 1.f, 0.f)); }

const Case kCases[] = {
    {"OwnMove", [](Scene& s) { Up(s.q[2]->node()); }, {1, 2, 3}, {2}},
    {"ParentMove", [](Scene& s) { Up(s.parent); }, {1, 2, 3}, {1, 2, 3}},
    {"NewParent",
     [](Scene& s) {
         Node* other = Node::Create("other");
         other->SetLocalPosition({0.f, 2.f, 0.f});
         s.q[3]->node()->SetParent(other, false);
     },
     {1, 2, 3},
     {3}},
    {"SortingOrder", [](Scene& s) { s.q[1]->SetSortingOrder(5); }, {2, 3, 1}, {}},
    // Farther away: drawn first, in the same place (the camera is orthographic).
    {"Depth", [](Scene& s) { s.q[3]->node()->SetLocalPosition({1.5f, 0.f, 2.f}); }, {3, 1, 2}, {}},
    {"Layer",
     [](Scene& s) {
         const int hidden = Layers::Define("KeptQuadHidden");
         s.cam->cullingMask &= ~(1u << hidden);
         s.q[2]->node()->SetLayer(hidden);
     },
     {1, 3},
     {}},
    {"LayerOfATree",
     [](Scene& s) {
         const int hidden = Layers::Define("KeptQuadHidden");
         s.cam->cullingMask &= ~(1u << hidden);
         s.parent->SetLayerRecursively(hidden);
     },
     {},
     {}},
    {"Disabled", [](Scene& s) { s.q[2]->SetEnabled(false); }, {1, 3}, {}},
    {"ParentInactive", [](Scene& s) { s.parent->SetActive(false); }, {}, {}},
    // Destroyed during the frame: gone from that frame on, before the end-of-frame clean-up.
    {"DestroyedThisFrame", [](Scene& s) { World::Current().Destroy(s.q[1]); }, {2, 3}, {}},
    {"Invisible", [](Scene& s) { s.q[2]->SetColor({1.f, 0.f, 0.f, 0.f}); }, {1, 3}, {}},
    // The first renderer goes: the last one takes its place in the renderer's arrays, and a move of
    // its node must still reach it (and not the one that went).
    {"MovedIntoAFreedPlace",
     [](Scene& s) {
         s.q[1]->SetEnabled(false);
         Up(s.q[3]->node());
     },
     {2, 3},
     {3}},
    // Ties in depth and order keep the order the renderers came in, wherever they are kept.
    {"TiesAfterAFreedPlace",
     [](Scene& s) {
         s.q[1]->SetEnabled(false);
         s.q[1]->SetEnabled(true);
     },
     {2, 3, 1},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptQuadTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class KeptQuadWatchTest : public RenderFixture {
protected:
    void SetUp() override {
        Node* camNode = Node::Create("Main Camera");
        camNode->SetPosition({0.f, 0.f, -10.f});
        camNode->AddComponent<Camera>()->orthographicSize = 5.f;
    }
    SpriteRenderer* Add(Node* n, int id) {
        auto* sr = n->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::Blank({100, 100}));
        sr->SetColor(Rgb255(id, 0, 0));
        return sr;
    }
    float XOf(int id) const {
        for (const auto& call : device.lastFrame())
            for (size_t i = 0; i + 3 < call.vertices.size(); i += 4)
                if (call.vertices[i].r == id) return call.vertices[i].x;
        return -1e9f;
    }
};

TEST_F(KeptQuadWatchTest, TwoRenderersOnOneNodeFollowItAndOneGoingLeavesTheOther) {
    Node* n = Node::Create("body");
    Add(n, 1);
    SpriteRenderer* b = Add(n, 2);
    Frame();
    Frame();
    const float x0 = XOf(1);
    b->SetEnabled(false);
    n->SetLocalPosition({1.f, 0.f, 0.f});
    Frame();
    const float x1 = XOf(1);
    EXPECT_GT(x1, x0) << "the one left still follows its node";
    b->SetEnabled(true);
    n->SetLocalPosition({2.f, 0.f, 0.f});
    Frame();
    EXPECT_GT(XOf(1), x1);
    EXPECT_EQ(XOf(1), XOf(2)) << "both follow";
}

TEST_F(KeptQuadWatchTest, ANodeWatchedByPhysicsAndRenderingTellsBothOfEveryMove) {
    Node* n = Node::Create("body");
    Add(n, 1);
    auto* box = n->AddComponent<BoxCollider2D>(glm::vec2(1.f, 1.f));
    Frame();
    Frame();
    const float x0 = XOf(1);
    for (float x : {2.f, 4.f}) {
        n->SetLocalPosition({x, 0.f, 0.f});
        EXPECT_EQ(Physics2D::Raycast({x, -5.f}, {0.f, 1.f}).collider, box) << "the ray finds the box at " << x;
        Frame();
        EXPECT_GT(XOf(1), x0) << "the quad follows to " << x;
    }
    // The collider going leaves the renderer's watch in place, and the other way round.
    const float x4 = XOf(1);
    box->SetEnabled(false);
    n->SetLocalPosition({0.f, 0.f, 0.f});
    Frame();
    EXPECT_LT(XOf(1), x4);
    box->SetEnabled(true);
    n->GetComponent<SpriteRenderer>()->SetEnabled(false);
    n->SetLocalPosition({-3.f, 0.f, 0.f});
    EXPECT_EQ(Physics2D::Raycast({-3.f, -5.f}, {0.f, 1.f}).collider, box);
}

// A node whose listener places are all taken cannot be watched: the renderer then reads it every
// frame instead, and its moves still show.
TEST_F(KeptQuadWatchTest, ANodeWithNoRoomForTheWatchIsReadEveryFrame) {
    struct Ignore final : NodeMoveListener {
        void NodeMoved(Node&) override {}
    } a, b;
    Node* n = Node::Create("crowded");
    ASSERT_TRUE(n->AddMoveListener(&a));
    ASSERT_TRUE(n->AddMoveListener(&b));
    Add(n, 1);
    Frame();
    Frame();
    const float x0 = XOf(1);
    n->SetLocalPosition({1.f, 0.f, 0.f});
    Frame();
    EXPECT_GT(XOf(1), x0);
    n->RemoveMoveListener(&a);
    n->RemoveMoveListener(&b);
}

// One sprite seen by two cameras (each half of the screen): one quad is kept a renderer, so the two
// take turns; both halves must follow every move and stay put when nothing moves.
class KeptQuadTwoCameras : public RenderFixture {};

TEST_F(KeptQuadTwoCameras, ASpriteSeenByTwoCamerasFollowsItsMovesInBoth) {
    Camera* cams[2];
    for (int i = 0; i < 2; ++i) {
        Node* n = Node::Create("cam" + std::to_string(i));
        n->SetPosition({0.f, 0.f, -10.f});
        cams[i] = n->AddComponent<Camera>();
        cams[i]->orthographicSize = 5.f;
        cams[i]->rect = {0.5f * static_cast<float>(i), 0.f, 0.5f, 1.f};
        cams[i]->depth = static_cast<float>(i);
        if (i) cams[i]->clearFlags = CameraClearFlags::Nothing;
    }
    Node* n = Node::Create("s");
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Blank({100, 100}));
    sr->SetColor(Rgb255(7, 0, 0));
    auto corners = [&] {
        std::vector<float> xs;
        for (const auto& call : device.lastFrame())
            for (size_t i = 0; i + 3 < call.vertices.size(); i += 4)
                if (call.vertices[i].r == 7) xs.push_back(call.vertices[i].x);
        return xs;
    };
    Frame();
    Frame();
    const auto before = corners();
    ASSERT_EQ(before.size(), 2u);
    n->SetLocalPosition({1.f, 0.f, 0.f});
    Frame();
    const auto after = corners();
    ASSERT_EQ(after.size(), 2u);
    for (int i = 0; i < 2; ++i) EXPECT_GT(after[i], before[i]);
    EXPECT_FLOAT_EQ(after[0] - before[0], after[1] - before[1]);
    Frame();
    EXPECT_EQ(corners(), after);
}

}  // namespace
