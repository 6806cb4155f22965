// The orthographic camera with the scene flow's real poses: world <-> screen <-> viewport.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Checks the camera's conversions between world, screen and viewport against one another and
// against pixel positions worked out by hand. The tests build their cameras through MakeCamera
// from the poses in kPoses, so position, tilt and orthographic size are known and the expected
// pixels follow from them. The figures 960, 540 and 108 rest on a 1920 x 1080 screen and size 5.
// The last test covers which camera counts as the main one.
struct Pose {
    const char* name;
    glm::vec3 position, euler;
};
// The home and battle poses the scene flow applies.
const Pose kPoses[] = {{"home", {0.f, 1.f, -16.79f}, {0.f, 0.f, 0.f}},
                       {"battle", {0.f, 3.23f, -16.79f}, {9.000002f, 0.f, 0.f}}};

// The size is half the height of the view in world units: the default 5 shows 10 units, so 1080
// pixels give 108 pixels per unit.
Camera* MakeCamera(const Pose& p, float size = 5.f) {
    Node* n = Node::Create("Main Camera");
    n->SetPosition(p.position);
    n->SetEulerAngles(p.euler);
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
}

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, ScreenWorldRoundTripsAtBothPosesAndAspects) {
    const glm::ivec2 screens[] = {{1920, 1080}, {1024, 768}};
    const glm::vec3 points[] = {{0, 0, 0}, {4.5f, -2.f, 0}, {-7.f, 3.5f, 2.f}, {1.f, 1.f, -3.f}};
    for (auto screen : screens) {
        Screen::SetResolution(screen.x, screen.y, false);
        for (const Pose& pose : kPoses) {
            Camera* cam = MakeCamera(pose);
            for (glm::vec3 w : points) {
                SCOPED_TRACE(std::string(pose.name) + " " + std::to_string(screen.x));
                const glm::vec3 s = cam->WorldToScreenPoint(w);
                // s.z carries the depth along the view axis; without it the inverse could not tell
                // which point on that line of sight was meant.
                const glm::vec3 back = cam->ScreenToWorldPoint(s);
                EXPECT_NEAR(back.x, w.x, 1e-3f);
                EXPECT_NEAR(back.y, w.y, 1e-3f);
                EXPECT_NEAR(back.z, w.z, 1e-3f);
                const glm::vec3 v = cam->WorldToViewportPoint(w);
                // The camera fills the screen, so the viewport point times the resolution must be
                // the screen point. The multiplication also scales up rounding errors, hence the
                // wider tolerance.
                EXPECT_NEAR(v.x * screen.x, s.x, 1e-2f);
                EXPECT_NEAR(v.y * screen.y, s.y, 1e-2f);
            }
            World::Current().DestroyImmediate(cam->node());
        }
    }
}

TEST_F(CameraTest, BattlePoseLooksDownOntoTheLane) {
    Camera* cam = MakeCamera(kPoses[1]);
    // The view axis, tilted 9 degrees down from (0, 3.23, -16.79), meets the z = 0 plane here.
    const float t = std::tan(9.000002f * 3.14159265f / 180.f);
    // The tangent of 9 degrees is about 0.158, so the axis drops about 2.66 over 16.79 units and
    // meets the lane near y = 0.57.
    const glm::vec3 onAxis(0.f, 3.23f - 16.79f * t, 0.f);
    const glm::vec3 s = cam->WorldToScreenPoint(onAxis);
    EXPECT_NEAR(s.x, 960.f, 0.05f);
    EXPECT_NEAR(s.y, 540.f, 0.05f);
    // Depth is measured along the tilted axis, about 17.0, not as the plain z distance of 16.79.
    EXPECT_NEAR(s.z, 16.79f / std::cos(9.000002f * 3.14159265f / 180.f), 1e-3f);
    // The screen centre at the depth of the lane gives that point back.
    const glm::vec3 w = cam->ScreenToWorldPoint({960.f, 540.f, s.z});
    EXPECT_NEAR(w.y, onAxis.y, 1e-3f);
    EXPECT_NEAR(w.z, 0.f, 1e-3f);
    // Orthographic size 5 over 1080 pixels: 108 pixels per unit, along the camera's up.
    const glm::vec3 up = cam->node()->up();
    const glm::vec3 s2 = cam->WorldToScreenPoint(onAxis + up);
    EXPECT_NEAR(s2.y - s.y, 108.f, 0.05f);
    EXPECT_NEAR(s2.x, s.x, 1e-3f);
    // +x is to the right of the screen.
    EXPECT_NEAR(cam->WorldToScreenPoint(onAxis + glm::vec3(1, 0, 0)).x - s.x, 108.f, 0.05f);
}

TEST_F(CameraTest, ViewportRectAndRenderTextureSize) {
    Camera* cam = MakeCamera(kPoses[0]);
    cam->rect = {0.5f, 0.f, 0.5f, 1.f};  // right half
    EXPECT_EQ(cam->pixelWidth(), 960);
    // The point is on the view axis, so it lands in the middle of the right half: 960 + 960 / 2 =
    // 1440.
    EXPECT_NEAR(cam->WorldToScreenPoint(kPoses[0].position + glm::vec3(0, 0, 5)).x, 1440.f, 1e-2f);
    EXPECT_NEAR(cam->aspect(), 960.f / 1080.f, 1e-5f);
    cam->rect = {0, 0, 1, 1};
    // The texture's size now replaces the screen's. The full rect had to come back first, or the
    // width would be half of 256.
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_NEAR(cam->WorldToScreenPoint(kPoses[0].position + glm::vec3(0, 0, 5)).y, 64.f, 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstScreenCameraUnlessSet) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* offscreen = MakeCamera(kPoses[0]);
    // Created first, yet passed over as main because it draws into a texture.
    offscreen->targetTexture = std::make_shared<RenderTexture>(64, 64);
    Camera* a = MakeCamera(kPoses[0]);
    Camera* b = MakeCamera(kPoses[1]);
    EXPECT_EQ(Camera::main(), a);
    Camera::SetMain(b);
    EXPECT_EQ(Camera::main(), b);
    // Being set as main does not outlast being disabled: the choice falls back to the first screen
    // camera.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
}

}  // namespace
