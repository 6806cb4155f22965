// A device without pixels, for tests and simulations: it keeps the draw calls of the frame being
// built (and of the last presented one) so tests can check order, clipping and batching.
#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class NullRenderDevice final : public RenderDevice {
public:
    struct DrawCall {
        TextureId target = 0;
        TextureId texture = 0;
        std::optional<IntRect> clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    explicit NullRenderDevice(int width = 1920, int height = 1080);

    bool hasPixels() const override { return false; }
    TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
    TextureId CreateRenderTarget(int w, int h) override;
    void UpdateTexture(TextureId, const IntRect&, const uint8_t*, int) override {}
    void DestroyTexture(TextureId id) override;
    glm::ivec2 TextureSize(TextureId id) const override;
    glm::ivec2 RenderSize() const override { return size_; }
    void SetRenderSize(int w, int h) override { size_ = {w, h}; }
    void SetTarget(TextureId target) override { target_ = target; }
    TextureId target() const override { return target_; }
    glm::ivec2 TargetSize() const override { return target_ ? TextureSize(target_) : size_; }
    void Clear(const Color&) override {}
    void SetClip(const IntRect* clip) override;
    void DrawTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) override;
    bool ReadPixels(Bitmap& out) override;  // a transparent image of the target's size
    void Present(Bitmap* capture = nullptr) override;

    const std::vector<DrawCall>& frame() const { return frame_; }           // being built
    const std::vector<DrawCall>& lastFrame() const { return lastFrame_; }   // last presented
    size_t liveTextures() const { return textures_.size(); }

private:
    glm::ivec2 size_;
    TextureId target_ = 0, next_ = 1;
    std::optional<IntRect> clip_;
    std::unordered_map<TextureId, glm::ivec2> textures_;
    std::vector<DrawCall> frame_, lastFrame_;
};

}  // namespace engine
