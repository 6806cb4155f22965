/*
 * Updates the shared screen state and passes changes to the backend when one is set; with none,
 * just the stored values change.
 */
#include "engine/render/Screen.h"

namespace engine {

void Screen::SetFullScreen(bool fullscreen) {
    fullScreen_ = fullscreen;
    if (backend_) backend_->ApplyFullScreen(fullscreen);
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0) return;
    SetRenderSize(width, height);
    fullScreen_ = fullscreen;
    if (backend_) backend_->ApplyResolution(width, height, fullscreen);
}

void Screen::SetRenderSize(int width, int height) {
    // An unchanged size returns before the bump, so canvases watching version_ don't rescale for
    // nothing.
    if (width <= 0 || height <= 0 || glm::ivec2(width, height) == size_) return;
    size_ = {width, height};
    ++version_;
}

void Screen::Reset() {
    backend_ = nullptr;
    fullScreen_ = false;
    dpi_ = 96.f;
    SetRenderSize(1920, 1080);
}

}  // namespace engine
