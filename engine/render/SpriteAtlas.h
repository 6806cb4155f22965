// Sprite rasters (SVG steps and images loaded from files) packed into shared atlas pages, so that
// neighbouring quads of different sprites merge into one draw call. Pages fill as sprites are first
// drawn and stay for the run: the game's art at its few scale steps fits in a handful of pages.
// Glyphs keep an atlas of their own (Font.cpp), which starts over when it runs full.
#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/RenderDevice.h"

namespace engine::SpriteAtlas {

constexpr int kPageSize = 2048;
// Rasters with a longer side keep a texture of their own (backdrops, full-screen art).
constexpr int kMaxSide = 1024;

struct Region {
    TextureId page = 0;
    glm::ivec2 at{0};  // top-left pixel of the raster in its page
};

// Places a w x h raster (`rgba` may be null on a device without pixels) ringed by a copy of its
// edge pixels, so filtering at its border reads its own edge, as with a texture of its own.
// False when it is too large for the atlas.
bool Place(RenderDevice& device, int w, int h, const uint8_t* rgba, Region& out);
// Pages in use on the current device.
size_t PageCount();

}  // namespace engine::SpriteAtlas
