#include "engine/render/AtlasPages.h"

#include <algorithm>

namespace engine {

bool AtlasPages::Fits(const Page& p, int w, int h) const {
    if (p.x + w + 1 <= pageSize_ && p.y + std::max(p.shelf, h) + 1 <= pageSize_) return true;
    return p.y + p.shelf + 1 + h + 1 <= pageSize_;  // on the next shelf
}

bool AtlasPages::Place(RenderDevice& d, int w, int h, const uint8_t* rgba, Slot& out) {
    if (d.generation() != deviceGen_) {
        pages_.clear();  // made on a device that is gone
        deviceGen_ = d.generation();
    }
    if (w <= 0 || h <= 0 || w > pageSize_ - 2 || h > pageSize_ - 2) return false;
    if (pages_.empty() || !Fits(pages_.back(), w, h)) {
        // New pages start transparent, so the gaps between images sample as nothing.
        std::vector<uint8_t> clear(d.hasPixels() ? static_cast<size_t>(pageSize_) * pageSize_ * 4 : 0, 0);
        pages_.push_back({d.CreateTexture(pageSize_, pageSize_, clear.empty() ? nullptr : clear.data())});
    }
    Page& p = pages_.back();
    if (p.x + w + 1 > pageSize_) {
        p.x = 1;
        p.y += p.shelf + 1;
        p.shelf = 0;
    }
    out = {p.id, {p.x, p.y}};
    p.x += w + 1;
    p.shelf = std::max(p.shelf, h);
    if (rgba && d.hasPixels()) d.UpdateTexture(p.id, IntRect{out.at.x, out.at.y, w, h}, rgba, w * 4);
    return true;
}

void AtlasPages::Clear(RenderDevice* d) {
    if (d && d->generation() == deviceGen_)
        for (const Page& p : pages_) d->DestroyTexture(p.id);
    pages_.clear();
    deviceGen_ = d ? d->generation() : 0;
}

}  // namespace engine
