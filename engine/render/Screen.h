// The screen the game draws to: its render size in pixels (what Screen::width/height and the UI
// canvases use), full screen, and the requested resolution. On the desktop a resolution asked for
// in full screen is full-screen-desktop with the requested size as the render size, scaled to fit
// (letterboxed), so the game keeps its phone behaviour without changing the monitor's mode.
// Without a window (tests) it is a virtual screen of 1920 x 1080 that SetResolution resizes.
#pragma once
#include <glm/vec2.hpp>

namespace engine {

// What the window layer does when the game changes the screen.
class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;
    virtual void ApplyResolution(int width, int height, bool fullscreen) = 0;
    virtual void ApplyFullScreen(bool fullscreen) = 0;
};

class Screen {
public:
    static int width() { return size_.x; }
    static int height() { return size_.y; }
    static glm::ivec2 size() { return size_; }
    static float dpi() { return dpi_; }
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool fullscreen);
    // The render size (and full screen); the window layer applies it.
    static void SetResolution(int width, int height, bool fullscreen);
    // Bumps whenever the render size changes (canvases rescale on it).
    static uint64_t version() { return version_; }

    // --- window layer side ---
    static void SetBackend(ScreenBackend* backend) { backend_ = backend; }
    static void SetRenderSize(int width, int height);  // without asking the backend
    static void SetFullScreenState(bool fullscreen) { fullScreen_ = fullscreen; }
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void Reset();  // the virtual 1920 x 1080 screen, no backend

private:
    static inline glm::ivec2 size_{1920, 1080};
    static inline float dpi_ = 96.f;
    static inline bool fullScreen_ = false;
    static inline uint64_t version_ = 1;
    static inline ScreenBackend* backend_ = nullptr;
};

// Application-wide settings the frame loop honours.
class Application {
public:
    // Frames per second the host paces windowed runs to; <= 0 means 60.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool isFocused() { return focused_; }
    static void SetFocused(bool f) { focused_ = f; }

private:
    static inline int targetFrameRate_ = -1;
    static inline bool focused_ = true;
};

}  // namespace engine
