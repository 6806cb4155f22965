// The drawing backend: textures, render targets, clipped triangle batches, read-back and present.
// Two implementations: SdlRenderDevice (SDL_RenderGeometry) and NullRenderDevice (no pixels; it
// records what was submitted so tests can look at draw order, clipping and batching).
//
// Coordinates are target pixels, origin top-left, y down. Texture pixels are straight-alpha RGBA.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/render/Color.h"

namespace engine {

struct Bitmap;

// Same layout as SDL_Vertex, so batches go to SDL without copying.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

using TextureId = uint32_t;  // 0: no texture (solid colour)

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const IntRect&) const = default;
};

struct DeviceStats {
    int drawCalls = 0;
    int triangles = 0;
    int textureUploads = 0;
};

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The device new textures and frames go to (the host's; tests install their own).
    static RenderDevice* Current();
    static void SetCurrent(RenderDevice* device);

    // Unique per device instance: caches of textures remember the generation they were made for.
    uint64_t generation() const { return generation_; }
    // False for devices without pixels: sprites then skip rasterising altogether.
    virtual bool hasPixels() const = 0;

    virtual TextureId CreateTexture(int w, int h, const uint8_t* rgba) = 0;
    virtual TextureId CreateRenderTarget(int w, int h) = 0;
    virtual void UpdateTexture(TextureId id, const IntRect& area, const uint8_t* rgba, int pitch) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    virtual glm::ivec2 TextureSize(TextureId id) const = 0;

    // The size frames are drawn at (the screen's render size).
    virtual glm::ivec2 RenderSize() const = 0;
    virtual void SetRenderSize(int w, int h) = 0;

    // 0 targets the screen.
    virtual void SetTarget(TextureId target) = 0;
    virtual TextureId target() const = 0;
    virtual glm::ivec2 TargetSize() const = 0;
    virtual void Clear(const Color& c) = 0;
    virtual void SetClip(const IntRect* clip) = 0;  // nullptr: no clipping
    virtual void DrawTriangles(TextureId tex, const Vertex* v, int vertexCount, const int* indices,
                               int indexCount) = 0;
    // Pixels of the current target as drawn so far.
    virtual bool ReadPixels(Bitmap& out) = 0;
    // Finishes the frame; with `capture`, first reads back exactly what goes on screen (the whole
    // window, letterbox bars included).
    virtual void Present(Bitmap* capture = nullptr) = 0;

    const DeviceStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

protected:
    DeviceStats stats_;

private:
    uint64_t generation_;
};

}  // namespace engine
