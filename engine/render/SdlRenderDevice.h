// The SDL device: textures and batched SDL_RenderGeometry calls on an SDL_Renderer (accelerated
// when available, software otherwise and in headless runs). When the render size differs from the
// window's pixels, frames are drawn into an offscreen texture of the render size and scaled into
// the window, letterboxed, when presented.
#pragma once
#include <unordered_map>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderDevice final : public RenderDevice {
public:
    // Throws std::runtime_error when no renderer can be made. `vsync` asks the accelerated
    // renderer to present in step with the display's refresh.
    SdlRenderDevice(SDL_Window* window, bool software, bool vsync = false);
    ~SdlRenderDevice() override;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Texture* SdlTexture(TextureId id) const { return Find(id); }
    const char* rendererName() const;
    glm::ivec2 OutputSize() const;
    // Window pixels -> render pixels (y down), through the letterbox.
    glm::vec2 WindowToRender(glm::vec2 windowPixels) const;

    bool hasPixels() const override { return true; }
    TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
    TextureId CreateRenderTarget(int w, int h) override;
    void UpdateTexture(TextureId id, const IntRect& area, const uint8_t* rgba, int pitch) override;
    void DestroyTexture(TextureId id) override;
    glm::ivec2 TextureSize(TextureId id) const override;
    glm::ivec2 RenderSize() const override;
    void SetRenderSize(int w, int h) override;
    void SetTarget(TextureId target) override;
    TextureId target() const override { return target_; }
    glm::ivec2 TargetSize() const override;
    void Clear(const Color& c) override;
    void SetClip(const IntRect* clip) override;
    void DrawTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) override;
    bool ReadPixels(Bitmap& out) override;
    void Present(Bitmap* capture = nullptr) override;

private:
    struct Letterbox {
        int x, y, w, h;
    };
    Letterbox Fit() const;
    void UseScreenTarget();
    SDL_Texture* Find(TextureId id) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    TextureId next_ = 1, target_ = 0;
    glm::ivec2 renderSize_{0};  // 0: the window's pixels
    SDL_Texture* offscreen_ = nullptr;
    bool warnedDraw_ = false;
};

}  // namespace engine
