/*
 * Packs sprite rasters into pages kept per group. Place adds a border of repeated edge pixels
 * before handing the raster to the group's AtlasPages, while PlaceRaw passes the image through
 * unchanged.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/AtlasPages.h"

namespace engine::SpriteAtlas {

namespace {
AtlasPages& Pages(Group group) {
    static AtlasPages world(kPageSize), screen(kPageSize);
    return group == Group::World ? world : screen;
}

// The raster with its edge repeated one pixel outwards on every side.
std::vector<uint8_t> Extruded(int w, int h, const uint8_t* rgba) {
    const int pw = w + 2, ph = h + 2;
    std::vector<uint8_t> out(static_cast<size_t>(pw) * ph * 4);
    for (int y = 0; y < ph; ++y) {
        // Clamping repeats the outer rows: with h = 4, y 0 and 1 both read row 0, and y 5 reads
        // row 3. The corners follow from the side copies below.
        const int sy = std::clamp(y - 1, 0, h - 1);
        const uint8_t* src = rgba + static_cast<size_t>(sy) * w * 4;
        uint8_t* dst = out.data() + static_cast<size_t>(y) * pw * 4;
        std::memcpy(dst + 4, src, static_cast<size_t>(w) * 4);
        std::memcpy(dst, src, 4);
        std::memcpy(dst + static_cast<size_t>(pw - 1) * 4, src + static_cast<size_t>(w - 1) * 4, 4);
    }
    return out;
}
}  // namespace

bool Place(RenderDevice& d, Group group, int w, int h, const uint8_t* rgba, Region& out) {
    if (w <= 0 || h <= 0 || std::max(w, h) > kMaxSide) return false;
    std::vector<uint8_t> padded;
    if (rgba && d.hasPixels()) padded = Extruded(w, h, rgba);
    AtlasPages::Slot slot;
    if (!Pages(group).Place(d, w + 2, h + 2, padded.empty() ? nullptr : padded.data(), slot)) return false;
    // The slot includes the border, so the raster itself starts one pixel in.
    out = {slot.page, slot.at + glm::ivec2(1)};
    return true;
}

bool PlaceRaw(RenderDevice& d, Group group, int w, int h, const uint8_t* rgba, AtlasPages::Slot& out,
              bool mayOpenPage) {
    return Pages(group).Place(d, w, h, rgba, out, mayOpenPage);
}

size_t PageCount(Group group) {
    const RenderDevice* d = RenderDevice::Current();
    // Pages filled on an earlier device no longer count, hence the generation check.
    return d && d->generation() == Pages(group).deviceGeneration() ? Pages(group).pageCount() : 0;
}

size_t PageCount() { return PageCount(Group::World) + PageCount(Group::Screen); }

}  // namespace engine::SpriteAtlas
