// World drawing through the camera: order by depth then sorting order, culling by layer, and the
// projection of turned models (quads in local XY or ZY planes).
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

class DrawOrderTest : public RenderFixture {
protected:
    void SetUp() override {
        Node* n = Node::Create("Main Camera");
        n->SetPosition({0.f, 0.f, -10.f});
        cam = n->AddComponent<Camera>();
        cam->orthographicSize = 5.f;
        cam->clearFlags = CameraClearFlags::SolidColor;
    }
    // A 1 x 1 unit solid quad whose red channel tells it apart.
    SpriteRenderer* Quad(int id, glm::vec3 pos, int order = 0, Node* parent = nullptr) {
        Node* n = Node::Create("q" + std::to_string(id), parent);
        n->SetLocalPosition(pos);
        auto* sr = n->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::Blank({100, 100}));
        sr->SetColor(Rgb255(id, 0, 0));
        sr->SetSortingOrder(order);
        return sr;
    }
    std::vector<Vertex> QuadOf(int id) const {
        for (const auto& call : device.lastFrame())
            for (size_t i = 0; i + 3 < call.vertices.size(); i += 4)
                if (call.vertices[i].r == id) return {call.vertices.begin() + i, call.vertices.begin() + i + 4};
        return {};
    }
    static glm::vec2 Extent(const std::vector<Vertex>& q) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& v : q) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        return {x1 - x0, y1 - y0};
    }
    Camera* cam = nullptr;
};

TEST_F(DrawOrderTest, FartherFirstThenSortingOrderThenSceneOrder) {
    Quad(1, {0, 0, 0}, 5);
    Quad(2, {0, 0, 2}, 9);    // farther: first despite the highest order
    Quad(3, {0, 0, 0}, -1);   // same depth as 1, lower order: before 1
    Quad(4, {0, 0, 0}, 5);    // ties with 1: scene order
    Quad(5, {0, 0, -1}, -50); // nearest: last
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 3, 1, 4, 5}));
}

TEST_F(DrawOrderTest, OrderFollowsEveryChangeOfTheFrameBefore) {
    // A frame with nothing changed draws in the order sorted out before; each change below must
    // show in the very next frame.
    SpriteRenderer* a = Quad(1, {0, 0, 0}, 1);
    SpriteRenderer* b = Quad(2, {0, 0, 0}, 2);
    SpriteRenderer* c = Quad(3, {0, 0, 0}, 3);
    Frame();
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 3}));
    a->SetSortingOrder(9);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 3, 1})) << "a new sorting order";
    c->node()->SetLocalPosition({0, 0, 4});
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{3, 2, 1})) << "a move in depth";
    b->SetEnabled(false);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{3, 1})) << "a renderer gone";
    b->SetEnabled(true);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{3, 2, 1})) << "enabled again";
    cam->node()->SetPosition({0.f, 0.f, 10.f});
    cam->node()->SetEulerAngles({0.f, 180.f, 0.f});
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 1, 3})) << "the camera turned round: depths reversed";
}

TEST_F(DrawOrderTest, PartsOnOnePlaneOfATurnedModelSortByOrderNotByRoundingNoise) {
    // A model turned 90 degrees about y whose parts lie on its visual child's plane.
    Node* model = Node::Create("model");
    model->SetLocalPosition({1.f, 0.f, 3.f});
    model->SetLocalEulerAngles({0.f, 90.f, 0.f});
    Node* visual = Node::Create("visual", model);
    visual->SetLocalEulerAngles({0.f, -90.f, 0.f});
    Quad(7, {0.3f, 0.2f, 0.f}, 2, visual);
    Quad(6, {-0.2f, 0.f, 0.f}, 1, visual);
    Quad(8, {0.1f, 0.5f, 0.f}, 3, visual);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{6, 7, 8}));
}

TEST_F(DrawOrderTest, TurnedModelsLandFlatOnScreenAndPlanesFollowTheTurn) {
    // A 90-degree turn about y with the visual child turned back: full size, flat on screen.
    Node* model = Node::Create("model");
    model->SetLocalEulerAngles({0.f, 90.f, 0.f});
    Node* visual = Node::Create("visual", model);
    visual->SetLocalEulerAngles({0.f, -90.f, 0.f});
    Quad(10, {0, 0, 0}, 0, visual);
    // The same turn without the child's correction: an XY quad is seen edge on...
    Node* bare = Node::Create("bare");
    bare->SetLocalEulerAngles({0.f, 90.f, 0.f});
    Quad(11, {0, 0, 0}, 0, bare);
    // ...but a quad in local ZY (a bar that runs along the model's depth) faces the camera.
    auto* bar = Quad(12, {0, 0, 0}, 0, bare);
    bar->SetPlane(SpritePlane::ZY);
    Frame();
    const glm::vec2 flat = Extent(QuadOf(10));
    EXPECT_NEAR(flat.x, 108.f, 0.5f);
    EXPECT_NEAR(flat.y, 108.f, 0.5f);
    EXPECT_TRUE(QuadOf(11).empty() || Extent(QuadOf(11)).x < 0.5f);
    const glm::vec2 zy = Extent(QuadOf(12));
    EXPECT_NEAR(zy.x, 108.f, 0.5f);
    // Mirrored by a local scale of (1, 1, -1): still full size.
    bare->SetLocalScale({1.f, 1.f, -1.f});
    Frame();
    EXPECT_NEAR(Extent(QuadOf(12)).x, 108.f, 0.5f);
}

TEST_F(DrawOrderTest, CullingMaskAndInactiveRenderersAreSkipped) {
    const int hidden = Layers::Define("DrawOrderHidden");
    Quad(1, {0, 0, 0})->node()->SetLayer(hidden);
    Quad(2, {0, 0, 0});
    Quad(3, {0, 0, 0})->node()->SetActive(false);
    Quad(4, {0, 0, 0})->SetEnabled(false);
    Quad(5, {40, 0, 0});  // off screen
    cam->cullingMask &= ~(1u << hidden);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{2}));
}

TEST_F(DrawOrderTest, WorldTextIsPlacedByItsAnchor) {
    Node* n = Node::Create("label");
    auto* t = n->AddComponent<TextMesh>();
    t->SetText("Hi");
    t->SetFontSize(1.f);
    t->SetColor(Rgb255(200, 0, 0));
    t->SetAnchor(TextAnchor::LowerLeft);
    Frame();
    float minX = 1e9f, maxY = -1e9f;
    for (const auto& call : device.lastFrame())
        for (auto& v : call.vertices) minX = std::min(minX, v.x), maxY = std::max(maxY, v.y);
    ASSERT_FALSE(device.lastFrame().empty());
    EXPECT_GE(minX, 955.f) << "lower-left anchor: the text starts at the node";
    EXPECT_LE(maxY, 545.f) << "and sits above it (y down on the target)";
}

}  // namespace
