// Textures shown whole (a raw-image widget's content): a bitmap uploaded on demand, or a render
// target that a camera draws into. Device textures are made lazily on the current device and made
// again when the device changes.
#pragma once
#include <memory>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    // The device texture (created on first use); 0 without a device.
    virtual TextureId id() const = 0;

protected:
    Texture(int w, int h) : width_(w), height_(h) {}
    void Release() const;  // frees the device texture if its device is still current
    int width_, height_;
    mutable TextureId id_ = 0;
    mutable uint64_t generation_ = 0;
};
using TextureRef = std::shared_ptr<Texture>;

class BitmapTexture final : public Texture {
public:
    explicit BitmapTexture(Bitmap pixels);
    ~BitmapTexture() override;
    TextureId id() const override;
    const Bitmap& pixels() const { return pixels_; }

private:
    Bitmap pixels_;
};

// A camera's target (Camera::targetTexture) and what RawImage shows of it.
class RenderTexture final : public Texture {
public:
    RenderTexture(int w, int h);
    ~RenderTexture() override;
    TextureId id() const override;
    void Resize(int w, int h);
    // Copies the texture's pixels into `out` (a transparent image on a device without pixels).
    bool ReadPixels(Bitmap& out) const;
};
using RenderTextureRef = std::shared_ptr<RenderTexture>;

}  // namespace engine
