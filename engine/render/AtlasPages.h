// Images packed into shared square device textures ("pages"), in shelves: each image goes on the
// open shelf of the newest page that wastes the least height for it, else on a new shelf below,
// else on a new page; each image one pixel clear of its neighbours. The glyph atlas and the sprite
// atlas are built on it. Pages belong to the device they were made on; nothing is ever taken out.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderDevice.h"

namespace engine {

class AtlasPages {
public:
    struct Slot {
        TextureId page = 0;
        glm::ivec2 at{0};  // top-left pixel of the image in its page
    };

    explicit AtlasPages(int pageSize) : pageSize_(pageSize) {}
    ~AtlasPages() = default;
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    int pageSize() const { return pageSize_; }
    size_t pageCount() const { return pages_.size(); }
    // The device generation the pages were made on (0: none yet).
    uint64_t deviceGeneration() const { return deviceGen_; }

    // Places a w x h image and uploads its pixels (`rgba` may be null on a device without pixels);
    // false when it is larger than a page, or when it needs a new page and `mayOpenPage` is false.
    // Pages of another device are forgotten first.
    bool Place(RenderDevice& device, int w, int h, const uint8_t* rgba, Slot& out, bool mayOpenPage = true);
    // Frees the pages (when `device` is the one they were made on) and starts empty.
    void Clear(RenderDevice* device);

private:
    struct Shelf {
        int y = 1, height = 0, x = 1;  // top, height, and the pen along it
    };
    struct Page {
        TextureId id;
        std::vector<Shelf> shelves;
        int bottom = 1;  // first row below the last shelf
    };
    // The shelf of `p` that takes a w x h image with the least height to spare (-1: none); a new
    // shelf is opened only when no open one takes it.
    int BestShelf(const Page& p, int w, int h) const;

    int pageSize_;
    std::vector<Page> pages_;
    uint64_t deviceGen_ = 0;
};

}  // namespace engine
