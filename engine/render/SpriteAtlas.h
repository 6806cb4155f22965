// Sprite rasters (SVG steps and images loaded from files) packed into shared atlas pages, so that
// neighbouring quads of different sprites merge into one draw call. Pages fill as sprites are first
// drawn and stay for the run: the game's art at its few scale steps fits in a handful of pages.
//
// Two groups of pages, because quads merge only with their neighbours in drawing order: what the
// cameras draw (characters, effects, towers, the map) and what the screens draw (UI images and, in
// the same pages, the glyphs of their texts: Font.cpp). A battle frame is then about one run of the
// world's page and one of the screens' page instead of runs that alternate between pages.
#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/AtlasPages.h"
#include "engine/render/RenderDevice.h"

namespace engine::SpriteAtlas {

// 4096: the whole game's art of one group at a screen's scale fits on about one page, so a battle
// does not alternate between pages filled at home and pages filled by the battle (2048 pages did:
// 25 draw calls a battle frame instead of 7). Every phone GPU of the last decade takes 4096
// textures; a page costs 64 MiB of texture memory, and a group opens a second only when full.
constexpr int kPageSize = 4096;
// Rasters with a longer side keep a texture of their own (backdrops, full-screen art).
constexpr int kMaxSide = 1024;

enum class Group { World, Screen };

struct Region {
    TextureId page = 0;
    glm::ivec2 at{0};  // top-left pixel of the raster in its page
};

// Places a w x h raster (`rgba` may be null on a device without pixels) ringed by a copy of its
// edge pixels, so filtering at its border reads its own edge, as with a texture of its own.
// False when it is too large for the atlas.
bool Place(RenderDevice& device, Group group, int w, int h, const uint8_t* rgba, Region& out);
// Places an image as it is (one clear pixel around it, no edge copy), as glyphs want; with
// `mayOpenPage` false it only fills pages that exist.
bool PlaceRaw(RenderDevice& device, Group group, int w, int h, const uint8_t* rgba, AtlasPages::Slot& out,
              bool mayOpenPage);
// Pages in use on the current device, in one group or in both.
size_t PageCount(Group group);
size_t PageCount();

}  // namespace engine::SpriteAtlas
