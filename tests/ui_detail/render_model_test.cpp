// Drawing a subtree into a texture with its own camera: on the software renderer the texture holds
// the subtree's pixels, the screen's camera leaves them out, and the texture is transparent around
// the model; on the null device the draw calls go to the texture's target.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/GameHost.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderModelTo2D.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/harness/Harness.h"

using namespace engine;

namespace {

// A one-unit green square standing at the world origin, where the screen's camera looks too.
Node* GreenSquare(Node* parent) {
    Bitmap pixels(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = pixels.At(x, y);
            p[0] = 0, p[1] = 255, p[2] = 0, p[3] = 255;
        }
    Node* n = Node::Create("square", parent);
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::FromBitmap(std::move(pixels), "green", {}, {0.5f, 0.5f}));
    sr->SetSize({1.f, 1.f});
    sr->SetDrawMode(SpriteDrawMode::Sliced);
    return n;
}

RenderModelTo2D* ModelView(Node* root) {
    auto* view = root->AddComponent<RenderModelTo2D>();
    view->SetTextureSize(64, 64);
    view->orthographicSize = 1.f;  // the square fills the middle half of the picture
    view->cameraOffset = {0.f, 0.f, -10.f};
    view->ApplyView();
    return view;
}

Node* ScreenCamera() {
    Node* n = Node::Create("MainCamera");
    n->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = 2.f;
    cam->backgroundColor = {0, 0, 1, 1};
    return n;
}

TEST(RenderModelTo2D, TheSoftwareRendererDrawsTheSubtreeIntoTheTextureAndNotOnScreen) {
    HostOptions o;
    o.headless = true;
    o.width = 160;
    o.height = 120;
    GameHost host(o);
    World& w = host.OwnWorld();
    (void)w;
    ScreenCamera();
    Node* model = Node::Create("model");
    GreenSquare(model);
    RenderModelTo2D* view = ModelView(model);
    const auto shot = std::filesystem::temp_directory_path() / "morrowfen_render_model.png";
    host.RequestScreenshot(shot);
    host.RunFrames(1);
    std::filesystem::remove(shot);

    Bitmap pixels;
    ASSERT_TRUE(view->texture()->ReadPixels(pixels));
    ASSERT_EQ(pixels.width, 64);
    const uint8_t* centre = pixels.At(32, 32);
    EXPECT_EQ(centre[1], 255) << "the model in the middle of its picture";
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(pixels.At(2, 2)[3], 0) << "transparent around it, so the screen shows through";

    const Bitmap& screen = host.lastFrame();
    ASSERT_GT(screen.width, 0);
    const uint8_t* mid = screen.At(screen.width / 2, screen.height / 2);
    EXPECT_EQ(mid[1], 0) << "the screen's camera leaves the model out";
    EXPECT_EQ(mid[2], 255);
    Screen::Reset();
}

TEST(RenderModelTo2D, OnTheNullDeviceTheDrawCallsGoToTheTextureOnlyWhileTheSubtreeIsActive) {
    NullRenderDevice device(320, 240);
    RenderDevice::SetCurrent(&device);
    {
        Harness h;
        ScreenCamera();
        Node* model = Node::Create("model");
        GreenSquare(model);
        Node* outside = GreenSquare(nullptr);  // not part of the model: the screen draws it
        (void)outside;
        RenderModelTo2D* view = ModelView(model);
        h.Step();
        device.Present();
        const TextureId target = view->texture()->id();
        int intoTexture = 0, ontoScreen = 0;
        for (const auto& call : device.lastFrame()) {
            const int quads = int(call.indices.size() / 6);
            if (call.target == target) intoTexture += quads;
            if (call.target == 0) ontoScreen += quads;
        }
        EXPECT_EQ(intoTexture, 1);
        EXPECT_EQ(ontoScreen, 1);

        model->SetActive(false);
        h.Step();
        device.Present();
        for (const auto& call : device.lastFrame()) EXPECT_NE(call.target, target);
    }
    RenderDevice::SetCurrent(nullptr);
}

}  // namespace
