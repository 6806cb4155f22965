/*
 * Owns the SDL window and carries out the screen's requests for resolution and full screen. Both
 * requests go through SetFullScreen, and a resolution change then reports the render size through
 * onRenderSize.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace engine {

Window::Window(const std::string& title, int width, int height, bool fullscreen, bool hidden) : hidden_(hidden) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    // Hidden wins over full screen, so a hidden window is created without the flag even when both
    // are asked for.
    if (fullscreen && !hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 240);
}

Window::~Window() {
    if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
}

// SDL's desktop full-screen flag includes this bit, so the test covers both kinds of full screen.
bool Window::isFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullScreen(bool on) {
    // Comes before the early returns so that the screen's state is updated even where the SDL
    // window is left alone.
    Screen::SetFullScreenState(on);
    if (hidden_) return;  // headless: the "monitor" is the screenshot size
#ifdef __EMSCRIPTEN__
    return;  // the page already fills the browser's window; the browser's full screen is the player's
#endif
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::ApplyFullScreen(bool fullscreen) { SetFullScreen(fullscreen); }

void Window::ApplyResolution(int width, int height, bool fullscreen) {
    if (!fullscreen && !hidden_) {
        // Full screen is left first so that the size applies to an ordinary window.
        SetFullScreen(false);
        SDL_SetWindowSize(window_, width, height);
    } else {
        SetFullScreen(fullscreen);
    }
    if (onRenderSize) onRenderSize(width, height);
}

}  // namespace engine
