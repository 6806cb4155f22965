// Filled images: how much of the box each fill mode and amount covers, and from where.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

using namespace engine;

namespace {

class ImageFillTest : public UiFixture {
protected:
    Image* Filled(Image::FillMethod m, float amount, int origin = 0, bool clockwise = true) {
        if (!canvas) canvas = MakeCanvas();
        Image* img = Panel(canvas, "img", {0, 0}, {200, 100});
        img->SetSprite(Sprite::Blank({200, 100}));
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(m);
        img->SetFillOrigin(origin);
        img->SetFillClockwise(clockwise);
        img->SetFillAmount(amount);
        return img;
    }
    static const UiMesh& Mesh(Image* img) { return img->Mesh(UiDrawInfo{}); }
    static glm::vec2 Centroid(const UiMesh& m) {
        glm::vec2 sum(0.f);
        float area = 0.f;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec2 a = m.verts[m.indices[i]].pos, b = m.verts[m.indices[i + 1]].pos, c = m.verts[m.indices[i + 2]].pos;
            const float t = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            sum += (a + b + c) / 3.f * t;
            area += t;
        }
        return area > 0 ? sum / area : sum;
    }
    Node* canvas = nullptr;
};

TEST_F(ImageFillTest, CoveredAreaFollowsTheAmountForEveryMethod) {
    const float box = 200.f * 100.f;
    // A radial fill sweeps an angle, so on a box only quarter turns cover a matching share of area.
    for (auto m : {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360})
        for (float amount : {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 0.8f, 1.f}) {
            if (m == Image::FillMethod::Radial360 && (amount == 0.1f || amount == 0.8f)) continue;
            SCOPED_TRACE(std::to_string(static_cast<int>(m)) + " @ " + std::to_string(amount));
            Image* img = Filled(m, amount);
            EXPECT_NEAR(Mesh(img).Area(), box * amount, box * 0.002f + 0.01f);
        }
}

TEST_F(ImageFillTest, FillStartsAtItsOrigin) {
    // Horizontal from the left covers the left; from the right, the right.
    EXPECT_LT(Centroid(Mesh(Filled(Image::FillMethod::Horizontal, 0.25f, 0))).x, -70.f);
    EXPECT_GT(Centroid(Mesh(Filled(Image::FillMethod::Horizontal, 0.25f, 1))).x, 70.f);
    // Vertical from the top covers the top.
    EXPECT_GT(Centroid(Mesh(Filled(Image::FillMethod::Vertical, 0.3f, 1))).y, 30.f);
    // Radial from the top, clockwise: a quarter is the top-right quadrant; counter-clockwise the top-left.
    const glm::vec2 cw = Centroid(Mesh(Filled(Image::FillMethod::Radial360, 0.25f, 2, true)));
    EXPECT_GT(cw.x, 20.f);
    EXPECT_GT(cw.y, 10.f);
    const glm::vec2 ccw = Centroid(Mesh(Filled(Image::FillMethod::Radial360, 0.25f, 2, false)));
    EXPECT_LT(ccw.x, -20.f);
    EXPECT_GT(ccw.y, 10.f);
    // From the bottom, half clockwise covers the left half.
    const glm::vec2 half = Centroid(Mesh(Filled(Image::FillMethod::Radial360, 0.5f, 0, true)));
    EXPECT_LT(half.x, -40.f);
    EXPECT_NEAR(half.y, 0.f, 0.5f);
}

TEST_F(ImageFillTest, AmountIsClampedAndChangesRebuildTheMesh) {
    Image* img = Filled(Image::FillMethod::Horizontal, 0.5f);
    EXPECT_NEAR(Mesh(img).Area(), 10000.f, 1.f);
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
    EXPECT_NEAR(Mesh(img).Area(), 20000.f, 1.f);
    img->SetFillAmount(-3.f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
    EXPECT_TRUE(Mesh(img).verts.empty());
    img->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
    // A resized box refills without being told.
    img->SetFillAmount(0.5f);
    img->rectTransform()->SetSizeDelta({400, 100});
    EXPECT_NEAR(Mesh(img).Area(), 20000.f, 1.f);
}

TEST_F(ImageFillTest, SlicedBordersKeepTheirSizeAndShrinkWhenTheBoxIsSmaller) {
    Node* c = MakeCanvas();
    Image* img = Panel(c, "panel", {0, 0}, {300, 200});
    img->SetSprite(Sprite::Blank({64, 64}, "panel", {16, 16, 16, 16}));
    img->SetType(Image::Type::Sliced);
    const UiMesh& m = Mesh(img);
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(m.Area(), 300.f * 200.f, 0.5f);
    float minCornerX = 1e9f;
    for (auto& v : m.verts)
        if (v.pos.x > -150.f + 0.5f) minCornerX = std::min(minCornerX, v.pos.x);
    EXPECT_NEAR(minCornerX, -150.f + 16.f, 1e-3f) << "the left border stays 16 units wide";
    img->SetFillCenter(false);
    EXPECT_NEAR(Mesh(img).Area(), 300.f * 200.f - 268.f * 168.f, 0.5f);
    img->rectTransform()->SetSizeDelta({20, 20});
    img->SetFillCenter(true);
    EXPECT_NEAR(Mesh(img).Area(), 400.f, 0.5f) << "borders shrink to fit, nothing spills out";
}

}  // namespace
