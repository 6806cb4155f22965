/*
 * Does a device's bookkeeping without drawing: a texture is an id with a size, and each draw is
 * copied into the current frame's list with the target and clip in force at that moment. Present
 * moves that list to lastFrame_ and starts a new one.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/Bitmap.h"

namespace engine {

NullRenderDevice::NullRenderDevice(int width, int height) : size_(width, height) {}

TextureId NullRenderDevice::CreateTexture(int w, int h, const uint8_t*) {
    // Ids count up from 1 and are not reused after DestroyTexture; 0 stays free to mean no
    // texture, or the screen as a target.
    const TextureId id = next_++;
    textures_[id] = {w, h};
    ++stats_.textureUploads;
    return id;
}

TextureId NullRenderDevice::CreateRenderTarget(int w, int h) { return CreateTexture(w, h, nullptr); }

void NullRenderDevice::DestroyTexture(TextureId id) { textures_.erase(id); }

glm::ivec2 NullRenderDevice::TextureSize(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? glm::ivec2(0) : it->second;
}

void NullRenderDevice::SetClip(const IntRect* clip) {
    if (clip)
        clip_ = *clip;
    else
        clip_.reset();
}

void NullRenderDevice::DrawTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) {
    DrawCall call;
    call.target = target_;
    call.texture = tex;
    call.clip = clip_;
    // Copied, because the caller may reuse its batch buffers once this returns.
    call.vertices.assign(v, v + n);
    call.indices.assign(idx, idx + ni);
    frame_.push_back(std::move(call));
    ++stats_.drawCalls;
    stats_.triangles += ni / 3;
}

bool NullRenderDevice::ReadPixels(Bitmap& out) {
    const glm::ivec2 s = TargetSize();
    out = Bitmap(s.x, s.y);
    return true;
}

void NullRenderDevice::Present(Bitmap* capture) {
    if (capture) *capture = Bitmap(size_.x, size_.y);
    lastFrame_ = std::move(frame_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    frame_.clear();
}

}  // namespace engine
