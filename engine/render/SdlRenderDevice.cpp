/*
 * Draws textured triangles through an SDL_Renderer and keeps its textures under small integer ids.
 * Drawing goes to the bound target: a texture, or the screen as id 0. The screen is the window
 * itself when the render size equals the window's pixels, and otherwise an offscreen texture that
 * Present scales into the window. UseScreenTarget makes that choice and runs again after each
 * Present, so a resized window is picked up for the next frame.
 */
#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"

namespace engine {

// DrawTriangles reinterprets Vertex arrays as SDL_Vertex. This catches a field added or dropped,
// but not fields that change places, so keep the order in step with SDL's.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

SdlRenderDevice::SdlRenderDevice(SDL_Window* window, bool software, bool vsync) : window_(window) {
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!software) renderer_ = SDL_CreateRenderer(window, -1, accelerated);
    // Reached when software was asked for or the accelerated renderer failed. The vsync flag isn't
    // passed on here, so presenting may run unpaced.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() {
    // Another device may have become current since; its registration must survive this one's end.
    if (RenderDevice::Current() == this) RenderDevice::SetCurrent(nullptr);
    // Textures go before the renderer, because SDL_DestroyRenderer frees those it still owns and
    // their pointers would then dangle.
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    if (offscreen_) SDL_DestroyTexture(offscreen_);
    SDL_DestroyRenderer(renderer_);
}

const char* SdlRenderDevice::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
}

glm::ivec2 SdlRenderDevice::OutputSize() const {
    // The window's pixels (the software renderer's own answer is the size of the bound target).
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlRenderDevice::RenderSize() const {
    return renderSize_.x > 0 ? renderSize_ : OutputSize();
}

void SdlRenderDevice::SetRenderSize(int w, int h) {
    const glm::ivec2 want(w, h);
    if (want == renderSize_) return;
    renderSize_ = want;
    // The offscreen texture has the old size, so it is dropped here and UseScreenTarget makes the
    // next one on demand.
    if (offscreen_) {
        SDL_DestroyTexture(offscreen_);
        offscreen_ = nullptr;
    }
    // While a texture is the target its binding is left alone; the new size then takes effect at
    // the next SetTarget(0) or Present.
    if (target_ == 0) UseScreenTarget();
}

SdlRenderDevice::Letterbox SdlRenderDevice::Fit() const {
    const glm::ivec2 out = OutputSize(), rs = RenderSize();
    if (rs.x <= 0 || rs.y <= 0) return {0, 0, out.x, out.y};
    // The smaller ratio makes both sides fit. A 1920 x 1080 render in a 1280 x 1024 window gets s
    // = min(0.667, 0.948), so the box is 1280 x 720 with bars of (1024 - 720) / 2 = 152 above and
    // below.
    const float s = std::min(out.x / float(rs.x), out.y / float(rs.y));
    const int w = static_cast<int>(std::lround(rs.x * s)), h = static_cast<int>(std::lround(rs.y * s));
    return {(out.x - w) / 2, (out.y - h) / 2, w, h};
}

glm::vec2 SdlRenderDevice::WindowToRender(glm::vec2 p) const {
    const Letterbox b = Fit();
    const glm::ivec2 rs = RenderSize();
    if (b.w <= 0 || b.h <= 0) return p;
    // In that window the point (640, 512) becomes (640 * 1920 / 1280, (512 - 152) * 1080 / 720) =
    // (960, 540). Nothing is clamped: a point on the bars lands outside the render area.
    return {(p.x - b.x) * rs.x / float(b.w), (p.y - b.y) * rs.y / float(b.h)};
}

void SdlRenderDevice::UseScreenTarget() {
    const glm::ivec2 out = OutputSize(), rs = RenderSize();
    if (rs == out) {
        if (offscreen_) {
            SDL_DestroyTexture(offscreen_);
            offscreen_ = nullptr;
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        return;
    }
    // Kept from frame to frame and made again only after a size change dropped it.
    if (!offscreen_) {
        offscreen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rs.x, rs.y);
        if (offscreen_) SDL_SetTextureScaleMode(offscreen_, SDL_ScaleModeLinear);
    }
    SDL_SetRenderTarget(renderer_, offscreen_);
}

SDL_Texture* SdlRenderDevice::Find(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

TextureId SdlRenderDevice::CreateTexture(int w, int h, const uint8_t* rgba) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) throw std::runtime_error(std::string("cannot create a texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Rows must be tightly packed, w * 4 bytes each. With null the pixels stay undefined until
    // UpdateTexture fills them.
    if (rgba) SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    // Ids start at 1, which leaves 0 free to mean the screen in SetTarget and no texture in
    // DrawTriangles.
    const TextureId id = next_++;
    textures_[id] = t;
    ++stats_.textureUploads;
    return id;
}

TextureId SdlRenderDevice::CreateRenderTarget(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) throw std::runtime_error(std::string("cannot create a render target: ") + SDL_GetError());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const TextureId id = next_++;
    textures_[id] = t;
    return id;
}

void SdlRenderDevice::UpdateTexture(TextureId id, const IntRect& a, const uint8_t* rgba, int pitch) {
    if (SDL_Texture* t = Find(id)) {
        const SDL_Rect r{a.x, a.y, a.w, a.h};
        SDL_UpdateTexture(t, &r, rgba, pitch);
        ++stats_.textureUploads;
    }
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    // Rebinds the screen before the texture goes, so target_ doesn't keep an id that is no longer
    // in the map.
    if (target_ == id) SetTarget(0);
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

glm::ivec2 SdlRenderDevice::TextureSize(TextureId id) const {
    int w = 0, h = 0;
    if (SDL_Texture* t = Find(id)) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {w, h};
}

void SdlRenderDevice::SetTarget(TextureId target) {
    target_ = target;
    if (target == 0) {
        UseScreenTarget();
        return;
    }
    if (SDL_Texture* t = Find(target)) SDL_SetRenderTarget(renderer_, t);
}

glm::ivec2 SdlRenderDevice::TargetSize() const { return target_ ? TextureSize(target_) : RenderSize(); }

void SdlRenderDevice::Clear(const Color& c) {
    const Color32 k = ToColor32(c);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::SetClip(const IntRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Null above turns clipping off, whereas an empty or negative rectangle becomes a zero-sized
    // clip.
    const SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::DrawTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) {
    // An unknown id makes Find return null, and the batch is then drawn with vertex colours alone,
    // as for id 0.
    if (SDL_RenderGeometry(renderer_, tex ? Find(tex) : nullptr, reinterpret_cast<const SDL_Vertex*>(v), n, idx, ni) != 0 &&
        !warnedDraw_) {
        warnedDraw_ = true;  // once: a broken batch repeats every frame
        LogError(std::string("draw call failed: ") + SDL_GetError());
    }
    ++stats_.drawCalls;
    stats_.triangles += ni / 3;
}

bool SdlRenderDevice::ReadPixels(Bitmap& out) {
    const glm::ivec2 s = TargetSize();
    out = Bitmap(s.x, s.y);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), s.x * 4) == 0;
}

void SdlRenderDevice::Present(Bitmap* capture) {
    target_ = 0;
    if (offscreen_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // A clip left on the window would cut into the scaled copy. The black clear then paints
        // the bars, which the copy doesn't cover.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const Letterbox b = Fit();
        const SDL_Rect dst{b.x, b.y, b.w, b.h};
        SDL_RenderCopy(renderer_, offscreen_, nullptr, &dst);
    }
    // Must come before SDL_RenderPresent, after which the back buffer's contents are undefined.
    // The capture has the window's size, bars included, and is an empty Bitmap if reading fails.
    if (capture) {
        const glm::ivec2 out = OutputSize();
        *capture = Bitmap(out.x, out.y);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, capture->rgba.data(), out.x * 4) != 0)
            *capture = Bitmap();
    }
    SDL_RenderPresent(renderer_);
    // Binds the screen for the next frame; if the window now matches the render size, the
    // offscreen texture is released here.
    UseScreenTarget();
}

}  // namespace engine
