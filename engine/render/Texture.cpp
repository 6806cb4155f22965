/*
 * Makes device textures on first use and ties each id to the generation of the device that made
 * it. An id from another generation counts as absent, so id() creates a new texture.
 */
#include "engine/render/Texture.h"

namespace engine {

Texture::~Texture() = default;

void Texture::Release() const {
    RenderDevice* d = RenderDevice::Current();
    // Under another generation the id could name a different texture, so it is only forgotten, not
    // destroyed.
    if (id_ && d && d->generation() == generation_) d->DestroyTexture(id_);
    id_ = 0;
}

BitmapTexture::BitmapTexture(Bitmap pixels) : Texture(pixels.width, pixels.height), pixels_(std::move(pixels)) {}
BitmapTexture::~BitmapTexture() { Release(); }

TextureId BitmapTexture::id() const {
    RenderDevice* d = RenderDevice::Current();
    if (!d) return 0;
    if (id_ && generation_ == d->generation()) return id_;
    id_ = d->CreateTexture(width_, height_, d->hasPixels() ? pixels_.rgba.data() : nullptr);
    generation_ = d->generation();
    return id_;
}

RenderTexture::RenderTexture(int w, int h) : Texture(w, h) {}
RenderTexture::~RenderTexture() { Release(); }

TextureId RenderTexture::id() const {
    RenderDevice* d = RenderDevice::Current();
    if (!d) return 0;
    if (id_ && generation_ == d->generation()) return id_;
    id_ = d->CreateRenderTarget(width_, height_);
    generation_ = d->generation();
    return id_;
}

void RenderTexture::Resize(int w, int h) {
    if (w == width_ && h == height_) return;
    // Zeroes the id, so the next id() call creates a target of the new size.
    Release();
    width_ = w;
    height_ = h;
}

bool RenderTexture::ReadPixels(Bitmap& out) const {
    RenderDevice* d = RenderDevice::Current();
    if (!d) {
        out = Bitmap(width_, height_);
        return false;
    }
    // Saved before the switch and put back whether or not the read succeeds, so the caller's
    // target survives.
    const TextureId previous = d->target();
    d->SetTarget(id());
    const bool ok = d->ReadPixels(out);
    d->SetTarget(previous);
    return ok;
}

}  // namespace engine
