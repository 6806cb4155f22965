// The SDL device on the offscreen video driver: screenshots are the whole window as the player sees
// it (a smaller render size letterboxed into it), and cameras draw into textures that read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/GameHost.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Runs a real GameHost in headless mode and checks the pixels and states it leaves behind. Each
// test builds its own host, sets a clear or background colour that is easy to recognise, lets
// RunFrames do the work and then reads single pixels from the last frame or from a render texture.
// Requests and window events only take effect while frames run, so they are always made before the
// RunFrames call that should show them. The last test drives the frame pacer and the world's pause
// through window events.
class SdlDeviceTest : public ::testing::Test {
protected:
    // Screen keeps its resolution outside the host, so a size set by one test would otherwise
    // reach the next.
    void TearDown() override { Screen::Reset(); }
    static HostOptions Headless(int w, int h) {
        HostOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        return o;
    }
};

TEST_F(SdlDeviceTest, ScreenshotIsTheWholeWindowWithTheRenderSizeLetterboxed) {
    GameHost host(Headless(400, 300));
    World& w = host.OwnWorld();
    // Red tells the cleared picture from the black bars.
    RenderService::Of(w).screenClearColor = {1, 0, 0, 1};
    // A phone-like render size asked for in full screen: 400 x 200 scaled into the 400 x 300 window.
    Screen::SetResolution(400, 200, true);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 200);
    host.RequestScreenshot(std::filesystem::temp_directory_path() / "morrowfen_letterbox.png");
    host.RunFrames(1);
    const Bitmap& shot = host.lastFrame();
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(shot.height, 300);
    // The picture keeps its scale of 1, which leaves (300 - 200) / 2 = 50 rows of bar above and
    // below. Row 10 and row 290 are in the bars, row 150 in the picture.
    const uint8_t* bar = shot.At(200, 10);
    EXPECT_EQ(bar[0], 0) << "black bar above the picture";
    const uint8_t* mid = shot.At(200, 150);
    EXPECT_EQ(mid[0], 255);
    EXPECT_EQ(mid[1], 0);
    EXPECT_EQ(shot.At(200, 290)[0], 0) << "and below it";
    EXPECT_EQ(host.screenshotsWritten(), 1);
    std::filesystem::remove(std::filesystem::temp_directory_path() / "morrowfen_letterbox.png");
}

TEST_F(SdlDeviceTest, CameraDrawsIntoATextureThatReadsBack) {
    GameHost host(Headless(320, 240));
    World& w = host.OwnWorld();
    Node* n = Node::Create("PreviewCamera");
    auto* cam = n->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 1, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(64, 32);
    host.RunFrames(1);
    Bitmap pixels;
    ASSERT_TRUE(cam->targetTexture->ReadPixels(pixels));
    ASSERT_EQ(pixels.width, 64);
    ASSERT_EQ(pixels.height, 32);
    // Pixels read back with red at index 0 and blue at index 2, so the blue background gives 255
    // there and 0 in red.
    EXPECT_EQ(pixels.At(10, 10)[2], 255);
    EXPECT_EQ(pixels.At(10, 10)[0], 0);
    (void)w;
}

}  // namespace

namespace {

// Only queues the event; the host reacts in its next RunFrames. The window id has to be that of
// the host's own window, since SDL events name the window they belong to.
void PushWindowEvent(GameHost& host, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(host.window()->sdl());
    SDL_PushEvent(&e);
}

// The window's state sets the pace: minimised draws nothing, the background is slow, and the
// game's own pause follows focus as before.
TEST_F(SdlDeviceTest, MinimisedWindowsDrawNothingAndUnfocusedOnesRunSlowly) {
    GameHost host(Headless(320, 240));
    World& w = host.OwnWorld();
    RenderService::Of(w).screenClearColor = {1, 0, 0, 1};
    host.RunFrames(1);
    EXPECT_EQ(host.pacer().windowState(), FramePacer::WindowState::Focused);

    PushWindowEvent(host, SDL_WINDOWEVENT_FOCUS_LOST);
    host.RunFrames(1);
    EXPECT_EQ(host.pacer().windowState(), FramePacer::WindowState::Unfocused);
    EXPECT_EQ(host.pacer().rate(), FramePacer::kBackgroundRate);
    EXPECT_TRUE(w.applicationPaused());
    // Losing focus pauses the game and lowers the rate, but the picture is still drawn.
    EXPECT_TRUE(RenderService::Of(w).drawing());

    PushWindowEvent(host, SDL_WINDOWEVENT_MINIMIZED);
    host.RequestScreenshot(std::filesystem::temp_directory_path() / "morrowfen_minimised.png");
    // Several frames, to show that the request stays pending and is neither written nor dropped
    // while nothing is drawn.
    host.RunFrames(3);
    EXPECT_FALSE(host.pacer().drawing());
    EXPECT_FALSE(RenderService::Of(w).drawing());
    EXPECT_EQ(host.screenshotsWritten(), 0) << "nothing is drawn, so nothing is shot";

    // Both events are needed, because the window had lost its focus as well as been minimised.
    PushWindowEvent(host, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(host, SDL_WINDOWEVENT_FOCUS_GAINED);
    host.RunFrames(1);
    EXPECT_EQ(host.pacer().windowState(), FramePacer::WindowState::Focused);
    EXPECT_TRUE(RenderService::Of(w).drawing());
    EXPECT_FALSE(w.applicationPaused());
    EXPECT_EQ(host.screenshotsWritten(), 1) << "the shot asked for while minimised is the first frame back";
    // No smaller render size is set here, so there are no bars and even a pixel near the corner
    // has the red clear colour.
    EXPECT_EQ(host.lastFrame().At(10, 10)[0], 255);
    std::filesystem::remove(std::filesystem::temp_directory_path() / "morrowfen_minimised.png");
}

}  // namespace
