/*
 * Runs a world against a window, an offscreen SDL renderer or a null device, and owns whichever
 * device it made. Attach hooks two systems into the world: one turns SDL events into input and
 * pause changes, the other presents the frame, takes screenshots, records its time and waits out
 * the pacing. The world may be the host's own, driven by RunFrames, or one passed to Attach. Host
 * and world can go away in either order, since each clears the other's pointer through
 * GameHostLink. Finish has to be called before destruction to get the report and the exit shot, as
 * the destructor writes neither.
 */
#include "engine/render/GameHost.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/input/InputService.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlKeys.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Window.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

// Tells the host when the world it is attached to goes away, so it never reaches into a dead world.
struct GameHostLink : WorldService {
    explicit GameHostLink(World&) {}
    ~GameHostLink() override {
        if (host) host->WorldGone();
    }
    // Null while no host is attached, so a world that dies after Detach calls nobody.
    GameHost* host = nullptr;
};

namespace {
// A steady clock, so changing the system time cannot bend a frame time. Its epoch means nothing;
// use differences only.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
    // Set before anything else, so a Mark made ahead of the first frame already lands in the
    // report.
    if (options_.frameReport) FrameReport::SetRecording(&report_);
    // This path leaves sdl_ and window_ null and never starts SDL video; PumpEvents, rendererName
    // and the destructor check for that.
    if (options_.noWindow) {
        device_ = std::make_unique<NullRenderDevice>(options_.width, options_.height);
        Screen::SetRenderSize(options_.width, options_.height);
        RenderDevice::SetCurrent(device_.get());
        return;
    }
    // The variables and hints have to be set before SDL_InitSubSystem and the creation of the
    // renderer, which read them.
    if (options_.headless) {
        // No display, no sound card: SDL's offscreen video and dummy audio.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Pixels come from SDL's own software renderer: no GL driver is loaded at all (faster to
        // start, and nothing of a system GL stack stays behind in leak checks).
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // With SDL's translation left on, one press could arrive both as a mouse and as a finger and
    // count as two pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as touches only
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    window_ = std::make_unique<Window>(options_.title, options_.width, options_.height, options_.fullscreen,
                                       options_.headless);
    // Windowed frames wait for the display's refresh; headless ones run as fast as they can.
    auto sdl = std::make_unique<SdlRenderDevice>(window_->sdl(), options_.headless, options_.pace && !options_.headless);
    // A second, non-owning pointer to the object device_ owns, for calls that only the SDL device
    // has.
    sdl_ = sdl.get();
    device_ = std::move(sdl);
    RenderDevice::SetCurrent(device_.get());
    const glm::ivec2 out = sdl_->OutputSize();
    Screen::SetRenderSize(out.x, out.y);
    Screen::SetFullScreenState(options_.fullscreen);
    const glm::ivec2 pts = window_->size();
    // 96 stands for one pixel per point: a window 800 points wide with 1600 pixels gives 192. The
    // check avoids dividing by a zero width.
    if (pts.x > 0) Screen::SetDpi(96.f * out.x / pts.x);
    // Once a render size is set here, followWindow_ stays off and resizing the window no longer
    // changes it; toRender maps pointer positions to whatever size is in force.
    window_->onRenderSize = [this](int w, int h) {
        followWindow_ = false;
        sdl_->SetRenderSize(w, h);
        Screen::SetRenderSize(w, h);
    };
    Screen::SetBackend(window_.get());
    RefreshRateChanged();
    LogInfo(std::string("renderer: ") + sdl_->rendererName() + ", " + std::to_string(out.x) + "x" +
            std::to_string(out.y));
}

GameHost::~GameHost() {
    if (options_.frameReport) FrameReport::SetRecording(nullptr);
    // Detach comes first, while the world is still there, so that its systems, which captured this
    // host, can be removed. The Screen backend is cleared before the window it points to is
    // destroyed, and the device goes before the window it was built on.
    Detach();
    ownWorld_.reset();
    Screen::SetBackend(nullptr);
    // Another device may have been made current since; that one is left in place.
    if (RenderDevice::Current() == device_.get()) RenderDevice::SetCurrent(nullptr);
    device_.reset();
    window_.reset();
    if (!options_.noWindow) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string GameHost::rendererName() const { return sdl_ ? sdl_->rendererName() : "null"; }

void GameHost::Attach(World& world) {
    Detach();
    world_ = &world;
    world.Service<GameHostLink>().host = this;
    InputService::Of(world);  // exists before the pump pushes into it
    // Both callbacks hold a bare pointer to this host, so the returned handles are kept for Detach
    // to remove them.
    inputSystem_ = world.AddSystem(Phase::Input, [this] { PumpEvents(); }, -1000);
    endSystem_ = world.AddSystem(Phase::EndOfFrame, [this] { EndFrame(); }, 1000);
    // The first timed shot is due one full interval after attaching, not at once.
    nextShotAt_ = options_.screenshotEvery > 0 ? Time::unscaledTimeAsDouble() + options_.screenshotEvery : 0.0;
    // Pacing and frame timing start afresh here, so setup work done before attaching is not
    // charged to the first frame.
    pacer_.Restart(WallSeconds());
    frameStart_ = WallSeconds();
    if (!pacer_.drawing()) RenderService::Of(world).SetDrawing(false);
}

void GameHost::Detach() {
    if (!world_) return;
    world_->RemoveSystem(inputSystem_);
    world_->RemoveSystem(endSystem_);
    // The link stays in the world after detaching. If it kept the pointer, the world's end would
    // call a host that may be gone or attached elsewhere.
    if (auto* link = world_->FindService<GameHostLink>()) link->host = nullptr;
    world_ = nullptr;
}

// Only forgets the pointer: the world is being torn down, so its systems must not be touched any
// more.
void GameHost::WorldGone() { world_ = nullptr; }

World& GameHost::OwnWorld() {
    if (!ownWorld_) {
        // Without a visible window, time moves by fixedDeltaTime per frame, so a run does not
        // depend on the machine's speed. The clock is made before the world, which holds a pointer
        // to it.
        if (options_.headless || options_.noWindow) {
            virtualClock_ = std::make_unique<VirtualClock>();
            ownWorld_ = std::make_unique<World>(virtualClock_.get());
        } else {
            clock_ = std::make_unique<SystemClock>();
            ownWorld_ = std::make_unique<World>(clock_.get());
        }
        Attach(*ownWorld_);
    }
    return *ownWorld_;
}

// A count of zero or less runs until something quits. Otherwise the result can be lower than asked
// for if a quit comes first.
long GameHost::RunFrames(long frames) {
    World& w = OwnWorld();
    long n = 0;
    while (!quit_ && !w.quitRequested() && (frames <= 0 || n < frames)) {
        // Advanced before the frame, so the frame already sees its own new time.
        if (virtualClock_) virtualClock_->Advance(options_.fixedDeltaTime);
        w.Frame();
        ++n;
    }
    return n;
}

void GameHost::PumpEvents() {
    if (!sdl_) return;
    InputService& input = InputService::Of(*world_);
    auto toRender = [this](float wx, float wy) {
        // Window points -> drawable pixels -> render pixels (y down) -> y up.
        const glm::ivec2 pts = window_->size(), px = sdl_->OutputSize();
        // With 800 points over 1600 pixels, x = 100 becomes 200. The y flip follows in render
        // pixels: 200 from the top of a 900 high image becomes 700.
        const glm::vec2 d(pts.x > 0 ? wx * px.x / pts.x : wx, pts.y > 0 ? wy * px.y / pts.y : wy);
        const glm::vec2 r = sdl_->WindowToRender(d);
        return glm::vec2(r.x, sdl_->RenderSize().y - r.y);
    };
    auto pause = [this, &input](bool paused) {
        // Minimising can bring a focus loss and a minimise event together; only the first one
        // acts.
        if (paused == world_->applicationPaused()) return;
        Application::SetFocused(!paused);
        // The release of a held key or finger may never reach a window in the background, so open
        // presses are cancelled before the world pauses.
        if (paused) input.CancelAll();
        world_->SetApplicationPaused(paused);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // quit_ ends RunFrames; the request to the world also reaches a loop that drives
                // an attached world itself.
                quit_ = true;
                world_->RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND: pause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        pause(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised_ = true;
                        pause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        pause(false);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        pause(false);
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshRateChanged(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (followWindow_) {
                            const glm::ivec2 out = sdl_->OutputSize();
                            sdl_->SetRenderSize(out.x, out.y);
                            Screen::SetRenderSize(out.x, out.y);
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system repeat key-downs; dropping them leaves one
                // KeyDown per press.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                const int k = e.key.keysym.sym;
                // The host takes F11 and Alt+Return for itself, so these key-downs are not passed
                // on as input.
                if (down && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    window_->ToggleFullScreen();
                    break;
                }
                InputEvent ie;
                ie.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                ie.key = KeyFromSdl(k);
                if (ie.key != Key::None) input.Push(ie);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.Push({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                            InputEvent::kMousePointer, toRender(float(e.button.x), float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.Push({InputEvent::Kind::MouseMove, InputEvent::kMousePointer,
                            toRender(float(e.motion.x), float(e.motion.y))});
                break;
            case SDL_MOUSEWHEEL: {
                InputEvent ie;
                ie.kind = InputEvent::Kind::Wheel;
                // The precise values keep the fractions of smooth scrolling that the whole-number
                // fields lose.
                ie.wheel = e.wheel.preciseY;
                ie.wheelX = e.wheel.preciseX;
                input.Push(ie);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as 0 to 1 across the window, while toRender expects
                // points: 0.5 of 800 points is 400.
                const glm::ivec2 pts = window_->size();
                const auto kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::PointerDown
                                  : e.type == SDL_FINGERUP   ? InputEvent::Kind::PointerUp
                                                             : InputEvent::Kind::PointerMove;
                // Finger ids are non-negative in practice; keep them away from the mouse's id.
                const int64_t id = e.tfinger.fingerId < 0 ? e.tfinger.fingerId - 2 : e.tfinger.fingerId;
                input.Push({kind, id, toRender(e.tfinger.x * pts.x, e.tfinger.y * pts.y)});
                break;
            }
            default: break;
        }
    }
    // Applied once the queue is empty, so a minimise and restore within one pump cause no switch.
    // Minimised wins over focused.
    SetWindowState(minimised_ ? FramePacer::WindowState::Minimised
                   : focused_ ? FramePacer::WindowState::Focused
                              : FramePacer::WindowState::Unfocused);
}

void GameHost::SetWindowState(FramePacer::WindowState s) {
    if (s == pacer_.windowState()) return;
    pacer_.SetWindowState(s);
    // A minimised window draws nothing; the frame loop (and the game's own pause rules) go on.
    if (world_) RenderService::Of(*world_).SetDrawing(pacer_.drawing());
}

void GameHost::RefreshRateChanged() {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_->sdl()) : -1;
    // Without a window, or when SDL cannot tell, the pacer gets 0, which is also SDL's own value
    // for an unspecified rate.
    pacer_.SetRefreshRate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void GameHost::Wait(double seconds) {
#ifdef __EMSCRIPTEN__
    // A page cannot sleep: the browser calls a frame at every display refresh, and the page's loop
    // lets refreshes pass until this time.
    nextFrameDue_ = WallSeconds() + seconds;
    return;
#endif
    using namespace std::chrono;
    // Events that arrive during this short sleep stay queued for the next PumpEvents.
    if (pacer_.windowState() == FramePacer::WindowState::Focused) {
        std::this_thread::sleep_for(duration<double>(seconds));
        return;
    }
    // In the background the wait is long: a window event (focus back, restored, closed) ends it at
    // once; anything else (the mouse passing over) waits for the next slow frame.
    const double until = WallSeconds() + seconds;
    // The null pointer leaves the event in the queue for PumpEvents to read. Rounding up keeps a
    // wait such as 99.5 ms from ending early: it becomes 100.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000.0)));
    if (SDL_HasEvent(SDL_WINDOWEVENT) || SDL_HasEvent(SDL_QUIT) || SDL_HasEvents(SDL_APP_TERMINATING, SDL_APP_DIDENTERFOREGROUND))
        return;
    // Some other event ended the wait: of 0.1 s, woken after 0.03 s, the remaining 0.07 s is slept
    // out.
    const double left = until - WallSeconds();
    if (left > 0) std::this_thread::sleep_for(duration<double>(left));
}

std::filesystem::path GameHost::NextShotPath() {
    char name[32];
    std::snprintf(name, sizeof name, "shot_%04d.png", shotIndex_++);
    return options_.screenshotDir / name;
}

// Only notes the wish; the next EndFrame that draws carries it out. A second request before then
// replaces the first, and an empty path gets the next numbered name.
void GameHost::RequestScreenshot(std::filesystem::path path) {
    captureNext_ = true;
    requested_ = std::move(path);
}

void GameHost::Write(const std::filesystem::path& p) {
    // Nothing has been stored if, say, Finish runs before the first frame; that is worth a
    // warning, not an exception.
    if (lastFrame_.empty()) {
        LogWarning("screenshot " + p.string() + ": no frame to write");
        return;
    }
    SavePng(lastFrame_, p);
    lastShot_ = p;
    ++written_;
    LogInfo("screenshot " + p.string());
}

void GameHost::EndFrame() {
    bool shoot = captureNext_;
    std::filesystem::path path = requested_;
    // The small tolerance absorbs rounding: ten added steps of 0.1 come to just under 1 and still
    // count as 1.
    if (!options_.screenshotDir.empty() && options_.screenshotEvery > 0 &&
        Time::unscaledTimeAsDouble() + 1e-9 >= nextShotAt_) {
        // A long frame can pass several due times but gives one shot: with an interval of 1 and a
        // shot due at 3, time 5.2 moves the next to 6.
        shoot = true;
        while (nextShotAt_ <= Time::unscaledTimeAsDouble() + 1e-9) nextShotAt_ += options_.screenshotEvery;
    }
    // The exit shot needs the last frame, so keep every frame while one is wanted.
    const bool keep = shoot || (options_.screenshotAtExit && !options_.screenshotDir.empty());
    // While nothing is drawn, a requested shot stays pending because captureNext_ is left set; a
    // timed one is skipped.
    if (pacer_.drawing()) {
        device_->Present(keep ? &lastFrame_ : nullptr);
        if (shoot) {
            captureNext_ = false;
            requested_.clear();
            Write(path.empty() ? NextShotPath() : path);
        }
    }
    // A frame's time runs from the end of the last one (after its pacing wait), so work the app
    // does between frames counts too.
    if (options_.frameReport) report_.Add(WallSeconds() - frameStart_, device_->stats().drawCalls);
    // Cleared only after the report has read the draw calls, so the next frame counts from zero.
    device_->ResetStats();
    if (options_.pace && !options_.headless && !options_.noWindow) {
        // Read anew each frame, so the app can change its target rate while running.
        pacer_.SetTargetFrameRate(Application::targetFrameRate());
        if (const double wait = pacer_.EndFrame(WallSeconds()); wait > 0) Wait(wait);
    }
    frameStart_ = WallSeconds();
}

void GameHost::Finish() {
    if (options_.frameReport) {
        LogInfo("frame report: " + FrameReport::Format(report_.Summarise()));
        for (const auto& section : report_.sections())
            LogInfo("frame report from " + section.name + " (frame " + std::to_string(section.first) +
                    " on): " + FrameReport::Format(report_.Summarise(section.first)));
        FrameReport::SetRecording(nullptr);
    }
    // EndFrame kept each drawn frame because of this option, so lastFrame_ holds the last one
    // drawn.
    if (options_.screenshotAtExit && !options_.screenshotDir.empty()) Write(options_.screenshotDir / "exit.png");
}

}  // namespace engine
