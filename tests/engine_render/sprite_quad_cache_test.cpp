// A sprite that neither moved nor changed draws last frame's vertices again. Every change that
// shapes its quad must show in the very next frame: its node's or a parent's transform, each of
// its settings, its material, and the camera it is seen through.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Checks that vertices kept from one frame to the next never hide a change. The parameterised
// tests draw a sprite until its quad is kept, apply one change from kCases and compare the quads
// before and after. A second group swaps the render device under a kept quad. The third moves a
// parent node and compares the moved quad with one drawn by a newly made copy. Throughout, quads
// are read from the vertices the device received, so the order matters: draw first, change, then
// draw again.
struct Scene {
    Camera* cam;
    Node* parent;
    Node* node;
    SpriteRenderer* sprite;
};

using Quad = std::vector<Vertex>;

// One row of the table: change edits the scene between two frames, and shows decides from the two
// quads whether the edit reached the screen.
struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    // What the change must do to the drawn quad (before, after).
    std::function<bool(const Quad&, const Quad&)> shows;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Corners 0 and 1 are the two ends of one horizontal edge, so their distance in x is the width in
// pixels.
float Width(const Quad& q) { return q[1].x - q[0].x; }
// An exact comparison is enough, since every case that uses it shifts the quad by many pixels.
bool Moved(const Quad& a, const Quad& b) { return a[0].x != b[0].x || a[0].y != b[0].y; }

class SpriteQuadCacheTest : public RenderFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The blank sprite is 1 x 0.5 units, which size 5 on 1080 rows turns into 108 x 54 pixels. The
    // three colour channels differ so that the grey material case can be told from the start.
    Scene Build() {
        Node* camNode = Node::Create("Main Camera");
        camNode->SetPosition({0.f, 0.f, -10.f});
        Scene s{camNode->AddComponent<Camera>(), Node::Create("parent"), nullptr, nullptr};
        s.cam->orthographicSize = 5.f;
        s.node = Node::Create("sprite", s.parent);
        s.sprite = s.node->AddComponent<SpriteRenderer>();
        s.sprite->SetSprite(Sprite::Blank({100, 50}));
        s.sprite->SetColor(Rgb255(200, 100, 50));
        return s;
    }
    // Runs a whole frame on every call, then takes the first four vertices of the last draw call.
    // Empty means that nothing was drawn.
    Quad DrawnQuad() {
        Frame();
        const auto& calls = device.lastFrame();
        if (calls.empty() || calls.back().vertices.size() < 4) return {};
        return {calls.back().vertices.begin(), calls.back().vertices.begin() + 4};
    }
};

TEST_P(SpriteQuadCacheTest, TheNextFrameShowsTheChange) {
    Scene s = Build();
    // The first frame builds the quad; without it the next one would have nothing kept to draw
    // from, and the test would prove nothing.
    DrawnQuad();
    const Quad before = DrawnQuad();  // drawn from the kept vertices
    ASSERT_EQ(before.size(), 4u);
    GetParam().change(s);
    const Quad after = DrawnQuad();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(GetParam().shows(before, after));
}

// The width limits sit just under the expected factor: doubling the parent or halving the camera's
// size gives 2, a sprite of 300 instead of 100 gives 3. AnimatedColor expects red 255 although the
// set colour has 200, so the animated colour replaces it rather than multiplying it. Plane expects
// almost no width, as a ZY quad is seen edge on by a camera looking along z. CameraViewport keeps
// the scale but moves the centre from 960 to 480.
const Case kCases[] = {
    {"OwnMove", [](Scene& s) { s.node->SetLocalPosition({1.f, 0.5f, 0.f}); }, Moved},
    {"ParentMove", [](Scene& s) { s.parent->SetLocalPosition({-2.f, 0.f, 0.f}); }, Moved},
    {"ParentScale", [](Scene& s) { s.parent->SetLocalScale({2.f, 2.f, 1.f}); },
     [](const Quad& a, const Quad& b) { return Width(b) > Width(a) * 1.9f; }},
    {"Color", [](Scene& s) { s.sprite->SetColor(Rgb255(10, 100, 50)); },
     [](const Quad&, const Quad& b) { return b[0].r == 10; }},
    {"AnimatedColor", [](Scene& s) { s.sprite->SetAnimatedColor({1.f, 1.f, 1.f, 0.5f}); },
     [](const Quad&, const Quad& b) { return b[0].a < 200 && b[0].r == 255; }},
    {"FlipX", [](Scene& s) { s.sprite->SetFlipX(true); },
     [](const Quad& a, const Quad& b) { return b[0].u == a[1].u && b[1].u == a[0].u; }},
    {"Sprite", [](Scene& s) { s.sprite->SetSprite(Sprite::Blank({300, 50})); },
     [](const Quad& a, const Quad& b) { return Width(b) > Width(a) * 2.9f; }},
    {"Plane", [](Scene& s) { s.sprite->SetPlane(SpritePlane::ZY); },
     [](const Quad& a, const Quad& b) { return Width(b) < Width(a) * 0.1f; }},
    {"Material", [](Scene& s) { s.sprite->SetMaterial(Material::GrayScale()); },
     [](const Quad&, const Quad& b) { return b[0].r == b[0].g && b[0].g == b[0].b; }},
    {"CameraMove", [](Scene& s) { s.cam->node()->SetPosition({3.f, 0.f, -10.f}); }, Moved},
    {"CameraZoom", [](Scene& s) { s.cam->orthographicSize = 2.5f; },
     [](const Quad& a, const Quad& b) { return Width(b) > Width(a) * 1.9f; }},
    {"CameraViewport", [](Scene& s) { s.cam->rect = {0.f, 0.f, 0.5f, 1.f}; }, Moved},
};

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, SpriteQuadCacheTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class SpriteQuadDeviceTest : public RenderFixture {};

TEST_F(SpriteQuadDeviceTest, ANewDeviceGetsItsOwnTextureForTheKeptQuad) {
    Node* camNode = Node::Create("Main Camera");
    camNode->SetPosition({0.f, 0.f, -10.f});
    camNode->AddComponent<Camera>()->orthographicSize = 5.f;
    auto* sr = Node::Create("sprite")->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprites::Load("square"));
    Frame();
    Frame();
    ASSERT_FALSE(device.lastFrame().empty());
    // The same size as the fixture's device, so nothing but the device itself can make the kept
    // quad out of date.
    NullRenderDevice other{1920, 1080};
    RenderDevice::SetCurrent(&other);
    // Stepped and presented by hand, so that the frame is finished on the other device and can be
    // read from it.
    h.Step();
    other.Present();
    ASSERT_FALSE(other.lastFrame().empty());
    EXPECT_GT(other.liveTextures(), 0u) << "the sprite is rasterised for the device it is drawn on";
    EXPECT_NE(other.lastFrame().back().texture, 0u);
    // The other device is a local of this test, so the fixture's must be current again before it
    // goes out of scope.
    RenderDevice::SetCurrent(&device);
}

}  // namespace

namespace {

// A strip that only moves (the campaign map) moves its kept quads instead of projecting them again:
// the result must be where a fresh projection puts it, however many moves came before, off the
// target and back, and a move that also turns or scales must be projected afresh.
class SpriteQuadMoveTest : public RenderFixture {
protected:
    // The strip is what the tests move; the sprite sits on its child, so each move reaches the
    // renderer through the parent.
    Node* strip = nullptr;
    Node* part = nullptr;
    void SetUp() override {
        Node* camNode = Node::Create("Main Camera");
        camNode->SetPosition({0.f, 0.f, -10.f});
        camNode->AddComponent<Camera>()->orthographicSize = 5.f;
        strip = Node::Create("strip");
        part = Node::Create("part", strip);
        part->SetLocalPosition({0.3f, -0.2f, 0.f});
        auto* sr = part->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::Blank({100, 50}));
        sr->SetColor(Rgb255(200, 100, 50));
    }
    // Hides the fixture's function of the same name, which returns the drawn ids. This one draws a
    // frame and returns a quad.
    Quad Drawn() {
        Frame();
        const auto& calls = device.lastFrame();
        if (calls.empty() || calls.back().vertices.size() < 4) return {};
        return {calls.back().vertices.begin(), calls.back().vertices.begin() + 4};
    }
    // The quad a renderer that never saw the earlier frames draws for the strip where it is now.
    Quad Fresh() {
        // The copy's renderer has no kept quad and must project from the start. The original is
        // switched off meanwhile, so that the quad read back can only be the copy's, and the copy
        // is gone before the original returns.
        Node* copy = World::Instantiate(*strip);
        strip->SetActive(false);
        Quad q = Drawn();
        World::Current().DestroyImmediate(copy);
        strip->SetActive(true);
        return q;
    }
    // Positions may differ by a thousandth of a pixel, as repeated shifts add rounding, while a
    // move must leave texture coordinates and colour exactly alone. The size checks come first
    // because an undrawn quad is empty and must not be indexed.
    static void ExpectSame(const Quad& a, const Quad& b) {
        ASSERT_EQ(a.size(), 4u);
        ASSERT_EQ(b.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-3f) << "corner " << i;
            EXPECT_EQ(a[i].u, b[i].u);
            EXPECT_EQ(a[i].r, b[i].r);
        }
    }
};

TEST_F(SpriteQuadMoveTest, AThousandSmallMovesEndWhereAFreshProjectionPutsTheQuad) {
    Drawn();
    for (int i = 0; i < 1000; ++i) {
        // 97 and 53 share no factor, so no position repeats within the 1000 steps. The strip stays
        // within about 1.32 units in x and 0.37 in y, always on the target, and ends at about
        // (0.397, -0.320).
        strip->SetLocalPosition({0.0137f * static_cast<float>(i % 97), -0.0071f * static_cast<float>(i % 53), 0.f});
        Drawn();
    }
    const Quad moved = Drawn();
    ExpectSame(moved, Fresh());
}

TEST_F(SpriteQuadMoveTest, AQuadMovedOffTheTargetIsNotDrawnAndComesBackInPlace) {
    const Quad start = Drawn();
    // Half the view is about 8.9 units wide (5 x 1920 / 1080), so 40 units put the quad far
    // outside.
    strip->SetLocalPosition({40.f, 0.f, 0.f});
    EXPECT_TRUE(Drawn().empty()) << "off the target: nothing drawn";
    strip->SetLocalPosition({0.f, 0.f, 0.f});
    // Back at the same position, the quad must match the first one, although the frame between
    // drew nothing to shift from.
    ExpectSame(Drawn(), start);
}

TEST_F(SpriteQuadMoveTest, AMoveThatAlsoTurnsOrScalesIsProjectedAfresh) {
    Drawn();
    strip->SetLocalPosition({1.f, 0.f, 0.f});
    // Both changes fall between the same two frames; shifting the kept corners would get the
    // position right but miss the turn.
    strip->SetLocalEulerAngles({0.f, 0.f, 30.f});
    ExpectSame(Drawn(), Fresh());
    strip->SetLocalPosition({2.f, 1.f, 0.f});
    // The turn of 30 degrees is still in place, so this checks a scale on top of it.
    strip->SetLocalScale({1.5f, 1.5f, 1.f});
    ExpectSame(Drawn(), Fresh());
}

}  // namespace
