// Particles drawn through the camera: one quad per live particle, where the particle is, sized and
// tinted by it; invisible ones are skipped.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/harness/Harness.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/render/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

class ParticleDrawing : public ::testing::Test {
protected:
    // The harness member already exists when this body runs, so Node::Create has a world to put
    // the camera in. The screen and the current device are global state, which the destructor puts
    // back for the next test.
    ParticleDrawing() {
        Screen::Reset();
        RenderDevice::SetCurrent(&device);
        Node* c = Node::Create("Main Camera");
        c->SetPosition({0, 0, -10});
        // The size is half the view's height: 5 means 10 units over 1080 px.
        c->AddComponent<Camera>()->orthographicSize = 5.f;  // 1080 px tall: 108 px a unit
    }
    ~ParticleDrawing() override {
        RenderDevice::SetCurrent(nullptr);
        Screen::Reset();
    }
    // Present comes after the step, so that lastFrame() holds the draw calls of the frame just
    // run.
    void Frame() {
        h.Step();
        device.Present();
    }
    std::vector<std::vector<Vertex>> Quads() const {
        std::vector<std::vector<Vertex>> out;
        // Quads are gathered across draw calls, four vertices each, so the tests don't depend on
        // how particles are batched.
        for (const auto& call : device.lastFrame())
            for (size_t i = 0; i + 3 < call.vertices.size(); i += 4)
                out.emplace_back(call.vertices.begin() + i, call.vertices.begin() + i + 4);
        return out;
    }
    NullRenderDevice device{1920, 1080};
    Harness h;
};

TEST_F(ParticleDrawing, EachLiveParticleIsAQuadWhereItIs) {
    Node* n = Node::Create("fx");
    // Inactive during setup, so that activation finds playOnAwake already off and only Emit makes
    // particles.
    n->SetActive(false);
    n->SetPosition({1, 0, 0});
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 1.f;
    ps->main.startColor = {1, 0, 0, 0.5f};
    ps->shape.shape = ParticleShape::Point;
    n->AddComponent<ParticleSystemRenderer>();
    n->SetActive(true);

    Frame();
    EXPECT_TRUE(Quads().empty());  // nothing emitted yet
    ps->Emit(1);
    Frame();
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    // The bounds start inside out, so the first vertex replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& v : quads[0]) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        EXPECT_EQ(v.r, 255);
        EXPECT_NEAR(v.a, 128, 1);
    }
    // The camera looks at x = 0, which is pixel 960; the node is one unit to the right, hence 108
    // px more. The particle has no speed, so it is still at the node.
    EXPECT_NEAR((x0 + x1) / 2, 960 + 108, 1.f);
    EXPECT_NEAR((y0 + y1) / 2, 540, 1.f);
    EXPECT_NEAR(x1 - x0, 108, 1.f);
    EXPECT_NE(device.lastFrame()[0].texture, 0u);  // the round dot

    // A fully faded particle draws nothing.
    ps->main.startColor.a = 0.f;
    // The visible particle has to go first, or its quad would still be drawn beside the faded one.
    ps->Clear();
    ps->Emit(1);
    Frame();
    EXPECT_TRUE(Quads().empty());
}

}  // namespace
