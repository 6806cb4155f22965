// Layout boxes under anchors, pivots and edge offsets, and the canvas scaler at 16:9 and 4:3.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/RectExtensions.h"

using namespace engine;

namespace {

// Compares layout boxes with positions and sizes worked out by hand. The first two tests use a
// bare parent rectangle centred on the origin, so world corners can be read as parent coordinates.
// The last two put a canvas on screens of different shapes, where the scale factor turns canvas
// units into pixels. Changing a rectangle shows in its box at once, while an existing canvas takes
// up a new resolution in the layout pass of the next step.
class RectLayoutTest : public UiFixture {};

TEST_F(RectLayoutTest, AnchorsPivotAndSizeGiveTheBoxAndItsPlace) {
    // A 400 x 300 parent with its pivot in the middle: its box runs from (-200, -150) to (200, 150).
    Node* root = Node::Create("root");
    auto* parent = root->AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 300});
    // The size is added to the span between the anchors, so it is the full size only where the
    // anchors coincide: stretched over 400 x 300, a size of (-40, -20) gives 360 x 280. The
    // position runs from the anchor to the pivot: with both at the top-left, the pivot is at
    // (-200, 150) and the centre of a 100 x 50 box at (-150, 125).
    struct Case {
        const char* name;
        glm::vec2 aMin, aMax, pivot, size, pos;
        glm::vec2 wantCentre;  // in the parent's space
        glm::vec2 wantSize;
    } cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}, {10, 20}, {100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {0, 0}, {-150, 125}, {100, 50}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {80, 40}, {-5, 5}, {-5 + 200 - 40, 5 - 150 + 20}, {80, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}, {0, 0}, {360, 280}},
        {"stretched across the top", {0, 1}, {1, 1}, {.5f, 1}, {-20, 60}, {0, -10}, {0, 150 - 10 - 30}, {380, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = Box(root, c.name, c.pos, c.size, c.aMin, c.aMax, c.pivot);
        EXPECT_EQ(rt->rect().size(), c.wantSize);
        glm::vec3 w[4];
        rt->GetWorldCorners(w);
        // Corners 0 and 2 are opposite each other, so their midpoint is the centre whatever the
        // pivot.
        const glm::vec2 centre = glm::vec2((w[0] + w[2]) * 0.5f);
        EXPECT_NEAR(centre.x, c.wantCentre.x, 1e-3f);
        EXPECT_NEAR(centre.y, c.wantCentre.y, 1e-3f);
        EXPECT_EQ(rt->anchoredPosition(), c.pos);
    }
}

TEST_F(RectLayoutTest, EdgeOffsetsAndParentResize) {
    Node* root = Node::Create("root");
    auto* parent = root->AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 300});
    auto* fill = Box(root, "fill", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    // Filling the parent with edge offsets, as screens are placed in their layer.
    fill->SetOffsetMin({10, 20});
    fill->SetOffsetMax({-30, -40});
    // The offsets move the lower-left and upper-right corners from their anchors: 400 - 10 - 30 =
    // 360 and 300 - 20 - 40 = 240.
    EXPECT_EQ(fill->rect().size(), glm::vec2(360, 240));
    EXPECT_EQ(fill->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(fill->offsetMax(), glm::vec2(-30, -40));
    auto* corner = Box(root, "corner", {-10, -10}, {50, 50}, {1, 1}, {1, 1}, {1, 1});
    // The parent grows: stretched children grow with it, anchored ones keep their anchored position.
    parent->SetSizeDelta({800, 600});
    // The margins stay the same while the parent doubles: 800 - 40 = 760 and 600 - 60 = 540.
    EXPECT_EQ(fill->rect().size(), glm::vec2(760, 540));
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(-10, -10));
    // The parent's top-right corner is now (400, 300) from its centre, and the child's pivot lies
    // 10 inside it. The local position has to change for the anchored one to stay.
    EXPECT_NEAR(corner->node()->localPosition().x, 400 - 10, 1e-3f);
    EXPECT_NEAR(corner->node()->localPosition().y, 300 - 10, 1e-3f);
    // Moving the node moves the anchored position with it.
    corner->node()->SetLocalPosition({100, 50, 0});
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(100 - 400, 50 - 300));
    // The helpers change only the components that are not NaN.
    ChangeAnchorPos(corner, kKeep, 7.f);
    // The x of -300 is left over from the move above; only y was given a value.
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(-300, 7));
    ChangeSizeDelta(corner, 90.f, kKeep);
    EXPECT_EQ(corner->sizeDelta(), glm::vec2(90, 50));
}

TEST_F(RectLayoutTest, CanvasScalerMatchesWidthHeightOrBlend) {
    struct Case {
        glm::ivec2 screen;
        float match;
        glm::vec2 canvas;
    } cases[] = {
        {{1920, 1080}, 0.f, {1920, 1080}}, {{1280, 720}, 0.f, {1920, 1080}}, {{1280, 720}, 1.f, {1920, 1080}},
        {{1024, 768}, 0.f, {1920, 1440}},  {{1024, 768}, 1.f, {1440, 1080}},
        // Halfway in log space: scale = sqrt(1024/1920 * 768/1080).
        {{1024, 768}, 0.5f, {1024 / std::sqrt(1024 / 1920.f * 768 / 1080.f), 768 / std::sqrt(1024 / 1920.f * 768 / 1080.f)}},
    };
    // Match 0 scales by width: 1024 / 1920 = 0.533, and 768 / 0.533 = 1440 units of height. Match
    // 1 scales by height: 768 / 1080 = 0.711, and 1024 / 0.711 = 1440 units of width. At 16:9 both
    // ratios are equal, so the match makes no difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " match " + std::to_string(c.match));
        // Set before the canvas is made, because no frame is stepped here that would refit it.
        Screen::SetResolution(c.screen.x, c.screen.y, false);
        Node* n = MakeCanvas("c", c.match);
        auto* canvas = n->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->size().x, c.canvas.x, 0.05f);
        EXPECT_NEAR(canvas->size().y, c.canvas.y, 0.05f);
        EXPECT_NEAR(canvas->scaleFactor() * canvas->size().x, c.screen.x, 0.05f);
        // Removed at once so that the canvases of earlier cases do not pile up in the world.
        World::Current().DestroyImmediate(n);
    }
}

TEST_F(RectLayoutTest, AnchoredElementsHoldTheirScreenCornersAt16by9And4by3) {
    Node* canvas = MakeCanvas();
    // Anchor and pivot are both the top-right corner, so the offset of -20 is the gap between the
    // button's own corner and the screen's.
    auto* topRight = Box(canvas, "bt_pause", {-20, -20}, {100, 100}, {1, 1}, {1, 1}, {1, 1});
    // The anchors span the full width and the size adds 0 to it; with the pivot at the bottom, the
    // bar's 120 units rise from the screen's lower edge.
    auto* bottomBar = Box(canvas, "footer", {0, 0}, {0, 120}, {0, 0}, {1, 0}, {0.5f, 0});
    auto* centre = Box(canvas, "popup", {0, 0}, {800, 600});
    for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(screen.x);
        Screen::SetResolution(screen.x, screen.y, false);
        h.Step();  // the layout pass refits the canvas
        // Read after the step, since the scale changes with the resolution; offsets and sizes in
        // canvas units are multiplied by it to get pixels.
        const float s = canvas->GetComponent<Canvas>()->scaleFactor();
        glm::vec3 c[4];
        topRight->GetWorldCorners(c);
        EXPECT_NEAR(c[2].x, screen.x - 20 * s, 0.01f) << "top-right corner stays 20 units from the edges";
        EXPECT_NEAR(c[2].y, screen.y - 20 * s, 0.01f);
        bottomBar->GetWorldCorners(c);
        EXPECT_NEAR(c[0].x, 0.f, 0.01f);
        EXPECT_NEAR(c[3].x, screen.x, 0.01f) << "the footer spans the whole width";
        EXPECT_NEAR(c[1].y - c[0].y, 120 * s, 0.01f);
        EXPECT_NEAR(Centre(centre).x, screen.x / 2.f, 0.01f);
        EXPECT_NEAR(Centre(centre).y, screen.y / 2.f, 0.01f);
    }
}

}  // namespace
