// The SDL window: created resizable and high-DPI aware; full screen is full-screen-desktop, with a
// requested resolution kept as the render size (scaled to the monitor, letterboxed). It is the
// screen's backend, so Screen::SetResolution and Screen::SetFullScreen land here.
#pragma once
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Screen.h"

struct SDL_Window;

namespace engine {

class Window final : public ScreenBackend {
public:
    Window(const std::string& title, int width, int height, bool fullscreen, bool hidden);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    glm::ivec2 size() const;          // points
    glm::ivec2 drawableSize() const;  // pixels
    bool isFullScreen() const;
    void SetFullScreen(bool on);
    void ToggleFullScreen() { SetFullScreen(!isFullScreen()); }

    // Render size changes: the device and the screen follow; the host sets this.
    std::function<void(int, int)> onRenderSize;

    void ApplyResolution(int width, int height, bool fullscreen) override;
    void ApplyFullScreen(bool fullscreen) override;

private:
    SDL_Window* window_ = nullptr;
    bool hidden_;
};

}  // namespace engine
