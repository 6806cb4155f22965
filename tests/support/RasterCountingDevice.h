// A device without a window that still asks for pixels, so that sprites and glyphs are really
// rasterised and placed: every raster that reaches a texture (an atlas placement, a texture of its
// own) counts as an upload. The null device skips rasterising and cannot tell a warm screen from a
// cold one; this one can.
#pragma once
#include "engine/render/NullRenderDevice.h"

namespace test_support {

class RasterCountingDevice final : public engine::RenderDevice {
public:
    explicit RasterCountingDevice(int width = 1920, int height = 1080) : inner_(width, height) {}

    // Rasters and textures that reached the device so far.
    int uploads() const { return uploads_; }

    bool hasPixels() const override { return true; }
    engine::TextureId CreateTexture(int w, int h, const uint8_t* rgba) override {
        ++uploads_;
        return inner_.CreateTexture(w, h, rgba);
    }
    engine::TextureId CreateRenderTarget(int w, int h) override { return inner_.CreateRenderTarget(w, h); }
    void UpdateTexture(engine::TextureId, const engine::IntRect&, const uint8_t*, int) override { ++uploads_; }
    void DestroyTexture(engine::TextureId id) override { inner_.DestroyTexture(id); }
    glm::ivec2 TextureSize(engine::TextureId id) const override { return inner_.TextureSize(id); }
    glm::ivec2 RenderSize() const override { return inner_.RenderSize(); }
    void SetRenderSize(int w, int h) override { inner_.SetRenderSize(w, h); }
    void SetTarget(engine::TextureId target) override { inner_.SetTarget(target); }
    engine::TextureId target() const override { return inner_.target(); }
    glm::ivec2 TargetSize() const override { return inner_.TargetSize(); }
    void Clear(const engine::Color& c) override { inner_.Clear(c); }
    void SetClip(const engine::IntRect* clip) override { inner_.SetClip(clip); }
    void DrawTriangles(engine::TextureId tex, const engine::Vertex* v, int n, const int* idx, int ni) override {
        inner_.DrawTriangles(tex, v, n, idx, ni);
    }
    bool ReadPixels(engine::Bitmap& out) override { return inner_.ReadPixels(out); }
    void Present(engine::Bitmap* capture = nullptr) override { inner_.Present(capture); }

private:
    engine::NullRenderDevice inner_;
    int uploads_ = 0;
};

// Installs a device for the life of the scope.
struct RasterCountingScope {
    RasterCountingDevice device;
    RasterCountingScope() { engine::RenderDevice::SetCurrent(&device); }
    ~RasterCountingScope() { engine::RenderDevice::SetCurrent(nullptr); }
};

}  // namespace test_support
