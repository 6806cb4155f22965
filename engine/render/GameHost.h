// The window side of a run: SDL video (the offscreen driver and software rendering when headless),
// the window (resizable, high-DPI aware, F11 / Alt+Enter toggle full screen), the render device,
// window events turned into input, application pause and resume, presenting, screenshots and frame
// pacing. It plugs into a world's frame loop (Attach) or runs one itself (Run / RunFrames).
//
//   engine::HostOptions o;  o.headless = true;  o.screenshotDir = "shots";  o.screenshotAtExit = true;
//   engine::GameHost host(o);           // opens SDL, the window and the device
//   host.Attach(world);                 // input, present and screenshots join world.Frame()
//   ... loop: clock.Advance(dt); world.Frame(); ...  (or host.RunFrames(n) with the host's clock)
//   host.Finish();                      // the exit screenshot (also after the world is gone)
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/FrameReport.h"
#include "engine/scene/World.h"
#include "engine/time/FramePacer.h"

namespace engine {

class RenderDevice;
class SdlRenderDevice;
class VirtualClock;
class IClock;
class Window;

struct HostOptions {
    std::string title;  // the window title, given by the app
    int width = 1920, height = 1080;  // window size (in headless runs: the screenshot size)
    bool headless = false;            // offscreen video, dummy audio, software rendering
    bool fullscreen = false;
    bool noWindow = false;            // no SDL at all: a null device (simulations, logic tests)
    double fixedDeltaTime = 1.0 / 60.0;  // the frame step of headless runs on the host's clock
    std::filesystem::path screenshotDir;  // empty: no screenshots
    double screenshotEvery = 0.0;         // seconds of unscaled game time; 0: none
    bool screenshotAtExit = false;
    bool pace = true;                     // windowed: vsync, and sleep to the target frame rate
    bool frameReport = false;             // log frame times and draw calls when the run ends
};

class GameHost {
public:
    // Opens SDL, the window and the device and makes the device current; throws std::runtime_error.
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    const HostOptions& options() const { return options_; }
    RenderDevice& device() { return *device_; }
    Window* window() { return window_.get(); }
    std::string rendererName() const;

    // Joins a world's frame loop: SDL events in the Input phase (before input is read), present,
    // screenshots and pacing at the end of the frame.
    void Attach(World& world);
    void Detach();

    // A world of the host's own on its own clock (virtual in headless runs, the system clock
    // otherwise), attached; for apps and tests without a loop of their own.
    World& OwnWorld();
    VirtualClock* virtualClock() { return virtualClock_.get(); }
    // Frames on the host's world until quit (or `frames` frames when > 0). Returns frames run.
    long RunFrames(long frames = 0);
    bool quitRequested() const { return quit_; }

    // The last presented frame, exactly as shown in the window.
    const Bitmap& lastFrame() const { return lastFrame_; }
    // Writes the next frame presented to `path` (or, with an empty path, to the screenshot folder).
    void RequestScreenshot(std::filesystem::path path = {});
    // Writes the exit screenshot if asked for; call once the loop ends.
    void Finish();
    int screenshotsWritten() const { return written_; }
    const std::filesystem::path& lastScreenshot() const { return lastShot_; }
    // Wall-clock time and draw calls of every frame so far (kept with `frameReport`).
    const FrameReport& frameReport() const { return report_; }
    // The pacing of windowed frames (focus, minimised, rates).
    const FramePacer& pacer() const { return pacer_; }
    // The browser build: the steady-clock second before which the next frame is not due.
    double nextFrameDue() const { return nextFrameDue_; }

private:
    friend struct GameHostLink;
    void WorldGone();
    void PumpEvents();
    void EndFrame();
    void SetWindowState(FramePacer::WindowState s);
    void RefreshRateChanged();
    void Wait(double seconds);
    std::filesystem::path NextShotPath();
    void Write(const std::filesystem::path& p);

    HostOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderDevice> device_;
    SdlRenderDevice* sdl_ = nullptr;
    World* world_ = nullptr;
    World::SystemId inputSystem_ = 0, endSystem_ = 0;
    std::unique_ptr<IClock> clock_;
    std::unique_ptr<VirtualClock> virtualClock_;
    std::unique_ptr<World> ownWorld_;
    bool quit_ = false;
    bool captureNext_ = false;
    std::filesystem::path requested_;
    double nextShotAt_ = 0.0;
    int shotIndex_ = 0, written_ = 0;
    Bitmap lastFrame_;
    std::filesystem::path lastShot_;
    FramePacer pacer_;
    FrameReport report_;
    double frameStart_ = 0.0;
    bool focused_ = true, minimised_ = false;
    bool followWindow_ = true;
    double nextFrameDue_ = 0.0;
};

}  // namespace engine
