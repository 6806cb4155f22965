#include "engine/render/AtlasPages.h"

#include <algorithm>
#include <limits>

namespace engine {

int AtlasPages::BestShelf(const Page& p, int w, int h) const {
    int best = -1, spare = std::numeric_limits<int>::max();
    for (size_t i = 0; i < p.shelves.size(); ++i) {
        const Shelf& s = p.shelves[i];
        if (s.x + w + 1 > pageSize_ || h > s.height) continue;
        if (s.height - h < spare) best = static_cast<int>(i), spare = s.height - h;
    }
    return best;
}

bool AtlasPages::Place(RenderDevice& d, int w, int h, const uint8_t* rgba, Slot& out, bool mayOpenPage) {
    if (d.generation() != deviceGen_) {
        pages_.clear();  // made on a device that is gone
        deviceGen_ = d.generation();
    }
    if (w <= 0 || h <= 0 || w > pageSize_ - 2 || h > pageSize_ - 2) return false;
    // On the newest page: a shelf tall enough, else a new shelf below the others, else the last
    // shelf made taller (it wastes height under the images already on it), else a new page.
    int shelf = -1;
    if (!pages_.empty()) {
        Page& p = pages_.back();
        shelf = BestShelf(p, w, h);
        if (shelf < 0 && p.bottom + h + 1 <= pageSize_) {
            p.shelves.push_back({p.bottom, h, 1});
            shelf = static_cast<int>(p.shelves.size()) - 1;
        }
        if (shelf < 0 && !p.shelves.empty()) {
            const Shelf& last = p.shelves.back();
            if (last.x + w + 1 <= pageSize_ && last.y + h + 1 <= pageSize_) shelf = static_cast<int>(p.shelves.size()) - 1;
        }
    }
    if (shelf < 0) {
        if (!mayOpenPage) return false;
        // New pages start transparent, so the gaps between images sample as nothing.
        std::vector<uint8_t> clear(d.hasPixels() ? static_cast<size_t>(pageSize_) * pageSize_ * 4 : 0, 0);
        pages_.push_back({d.CreateTexture(pageSize_, pageSize_, clear.empty() ? nullptr : clear.data()), {{1, h, 1}}, 1});
        shelf = 0;
    }
    Page& p = pages_.back();
    Shelf& s = p.shelves[static_cast<size_t>(shelf)];
    out = {p.id, {s.x, s.y}};
    s.x += w + 1;
    s.height = std::max(s.height, h);
    p.bottom = std::max(p.bottom, s.y + s.height + 1);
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
