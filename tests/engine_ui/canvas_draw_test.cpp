// What the canvas pass submits: layers in sorting order, siblings in order, masks as clip
// rectangles, draw-on-top materials after everything, greyscale colours.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Material.h"
#include "engine/ui/Mask.h"

using namespace engine;

namespace {

// Builds canvases, steps the world once and reads back the draw commands that the device kept from
// its last frame. In the first test an image carries its id in its red channel, so Frame can turn
// vertices back into ids and clip boxes, and Ids reduces them to the drawing order. The greyscale
// test reads the device directly, because there the colour itself is what gets checked.
class CanvasDrawTest : public UiFixture {
protected:
    Image* Tagged(Node* parent, int id, glm::vec2 pos, glm::vec2 size) {
        Image* img = Panel(parent, "i" + std::to_string(id), pos, size);
        // The id has to fit a colour byte (0 to 255) and be unique within a test, or two images
        // could not be told apart.
        img->SetColor(Rgb255(id, 0, 0));
        return img;
    }
    struct Drawn {
        int id;
        bool clipped;
        IntRect clip;
    };
    std::vector<Drawn> Frame() {
        h.Step();
        device.Present();
        std::vector<Drawn> out;
        // One command can hold several images, so the inner loop takes four vertices per image and
        // gives each the clip of its command.
        for (const auto& c : device.lastFrame())
            for (size_t i = 0; i + 3 < c.vertices.size(); i += 4)
                out.push_back({c.vertices[i].r, c.clip.has_value(), c.clip.value_or(IntRect{})});
        return out;
    }
    static std::vector<int> Ids(const std::vector<Drawn>& d) {
        std::vector<int> out;
        for (auto& x : d) out.push_back(x.id);
        return out;
    }
};

TEST_F(CanvasDrawTest, LayersSiblingsMasksAndOnTop) {
    Node* popupLayer = MakeCanvas("CanvasPopupGeneral", 0.f, 4);
    Node* homeLayer = MakeCanvas("CanvasHome", 0.f, 0);
    Tagged(popupLayer, 50, {0, 0}, {1920, 1080});  // a full-screen dim cover
    Image* list = Tagged(homeLayer, 10, {0, 0}, {400, 200});
    list->node()->AddComponent<Mask>();
    Tagged(list->node(), 11, {0, 0}, {100, 100});
    Image* highlighted = Tagged(list->node(), 12, {100, 0}, {100, 100});
    Tagged(homeLayer, 20, {500, 0}, {100, 100});
    Image* hidden = Tagged(homeLayer, 21, {500, 0}, {100, 100});
    hidden->SetAlpha(0.f);  // invisible: nothing drawn
    highlighted->SetMaterial(Material::OnTop());

    const auto d = Frame();
    // 21 is missing because its alpha is 0, and 12 comes last although its layer sorts below that
    // of 50.
    EXPECT_EQ(Ids(d), (std::vector<int>{10, 11, 20, 50, 12})) << "home layer, then the popup layer, then on-top";
    // Children of the mask are clipped to its screen box (y down on the target).
    const IntRect want{760, 440, 400, 200};
    EXPECT_FALSE(d[0].clipped) << "the mask graphic itself is not clipped by itself";
    EXPECT_TRUE(d[1].clipped);
    // The 400 x 200 list is centred on 1920 x 1080, so its left is 960 - 200 = 760 and its top 540
    // - 100 = 440.
    EXPECT_EQ(d[1].clip, want);
    EXPECT_TRUE(d[4].clipped) << "drawn on top, still inside its mask";
    EXPECT_EQ(d[4].clip, want);
}

TEST_F(CanvasDrawTest, GrayScaleGreysTheColourAndInactiveBranchesDrawNothing) {
    Node* c = MakeCanvas();
    Image* red = Panel(c, "locked", {0, 0}, {100, 100});
    red->SetColor({1, 0, 0, 1});
    red->SetMaterial(Material::GrayScale());
    Image* off = Panel(c, "off", {0, 0}, {100, 100});
    Panel(off->node(), "child", {0, 0}, {50, 50});
    off->node()->SetActive(false);
    h.Step();
    device.Present();
    // Neither the inactive image nor its child may add a command; the assert also guards the
    // indexing below.
    ASSERT_EQ(device.lastFrame().size(), 1u);
    const Vertex& v = device.lastFrame()[0].vertices[0];
    EXPECT_EQ(v.r, v.g);
    EXPECT_EQ(v.g, v.b);
    // 0.299 * 255 is 76.2, and the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(v.r, 76, 1) << "luma of pure red";
}

}  // namespace
