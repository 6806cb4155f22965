// Catmull-Rom sampling and path tweens (the lobbed arc of a projectile).
#include <algorithm>

#include <glm/geometric.hpp>

#include "TweenFixture.h"
#include "engine/tween/CatmullRom.h"

using namespace engine;

// Each stretch between neighbouring points yields 10 samples, and the first point is added once: 2
// * 10 + 1 = 21. The same sum gives 11 for two points, while a single point comes back alone.
TEST(CatmullRom, SampleCountEndsAndThroughPoints) {
    const std::vector<glm::vec3> pts = {{0, 0, 0}, {4, 2, 0}, {8, 0, 0}};
    const auto s = SampleCatmullRom(pts, 10);
    ASSERT_EQ(s.size(), 21u);
    EXPECT_EQ(s.front(), pts[0]);
    EXPECT_EQ(s[10], pts[1]);  // the curve passes through every point
    EXPECT_EQ(s.back(), pts[2]);
    for (size_t i = 0; i < 10; ++i)  // symmetric points give a symmetric arc
        EXPECT_NEAR(s[i].y, s[20 - i].y, 1e-5f);
    // The straight chord from (0,0) to (4,2) is at y = 1 half way, so a larger value shows that
    // the curve bulges above it.
    EXPECT_GT(s[5].y, 1.f);
    EXPECT_EQ(SampleCatmullRom({{1, 2, 3}}, 10).size(), 1u);
    EXPECT_EQ(SampleCatmullRom({{0, 0, 0}, {1, 0, 0}}, 10).size(), 11u);
}

TEST(CatmullRom, PointAtDistanceWalksThePolyline) {
    const std::vector<glm::vec3> s = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    const auto d = PolylineDistances(s);
    EXPECT_FLOAT_EQ(d.back(), 3.f);
    EXPECT_FLOAT_EQ(PolylineLength(s), 3.f);
    // The one hint is handed from call to call, so each lookup starts from what the previous one
    // left behind.
    int hint = 0;
    EXPECT_EQ(PolylinePointAt(s, d, 0.5f, &hint), glm::vec3(0.5f, 0, 0));
    // The running distances are 0, 1 and 3, so 2 lies one unit into the second stretch of length
    // 2: its middle.
    EXPECT_EQ(PolylinePointAt(s, d, 2.f, &hint), glm::vec3(1, 1, 0));
    EXPECT_EQ(PolylinePointAt(s, d, 0.25f, &hint), glm::vec3(0.25f, 0, 0));  // walking back resets the hint
    // Distances past either end are held at the end points: 9 is beyond the length of 3, and -1 is
    // before the start.
    EXPECT_EQ(PolylinePointAt(s, d, 9.f, &hint), glm::vec3(1, 2, 0));
    EXPECT_EQ(PolylinePointAt(s, d, -1.f, &hint), glm::vec3(0, 0, 0));
}

TEST_F(TweenTest, LobFliesTheSampledArcAtConstantSpeed) {
    Node* shot = NewNode("shot");
    const glm::vec3 a(0, 0, 0), b(8, 0, 0);
    const glm::vec3 c = (a + b) * 0.5f + glm::vec3(0, 1, 0) * (0.25f * glm::distance(a, b));
    EXPECT_EQ(c, glm::vec3(4, 2, 0));
    bool arrived = false;
    // With SetSpeedBased the 6 is units per second, so the duration is only known once the tween
    // has started and measured its path. That is why a frame runs before samples and length are
    // read.
    Tween t = Tweens::Path(shot, {c, b}, 6.f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] { arrived = true; });
    Step(1);
    const auto samples = t.PathSamples();
    ASSERT_EQ(samples.size(), 21u);
    EXPECT_EQ(samples.front(), a);
    EXPECT_EQ(samples.back(), b);
    const float length = t.PathLength();
    EXPECT_NEAR(length, PolylineLength(samples), 1e-5f);
    EXPECT_GT(length, 8.f);
    EXPECT_NEAR(t.Duration(), length / 6.f, 1e-5f);

    glm::vec3 last = shot->position();
    float minStep = 1e9f, maxStep = 0.f;
    int frames = 1;
    while (!arrived && frames < 1000) {
        Step();
        ++frames;
        const float step = glm::distance(last, shot->position());
        // The arriving step is cut short at the end point and would spoil the smallest step, so it
        // is left out.
        if (!arrived) {
            minStep = std::min(minStep, step);
            maxStep = std::max(maxStep, step);
        }
        last = shot->position();
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(shot->position(), b);
    EXPECT_NEAR(frames / 60.f, length / 6.f, 1.5f / 60.f);
    EXPECT_LT(maxStep / minStep, 1.02f);  // chord steps of a constant walk along the samples
}

TEST_F(TweenTest, PathStartsFromThePositionWhenItStartsAndCanBeLinear) {
    Node* n = NewNode();
    Tween t = Tweens::LocalPath(n, {{2, 0, 0}, {2, 2, 0}}, 1.f, PathType::Linear).SetEase(Ease::Linear).SetDelay(0.5f);
    StepSeconds(0.25);
    n->SetLocalPosition({0, 0, 0});
    // One second has now passed, 0.5 s of it after the delay. Half of the 4 units is 2, which is
    // exactly the corner at (2, 0, 0).
    StepSeconds(0.25 + 0.5);
    EXPECT_NEAR(n->localPosition().x, 2.f, 1e-3f);
    EXPECT_NEAR(n->localPosition().y, 0.f, 1e-3f);
    EXPECT_EQ(t.PathSamples().size(), 3u);
    StepSeconds(0.5);
    EXPECT_EQ(n->localPosition(), glm::vec3(2, 2, 0));
}
