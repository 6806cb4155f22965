/*
 * Turns the pictures behind sprites into device textures sized for the scale they are drawn at.
 * SVG text is parsed and probed when loaded, then rasterised per quarter-octave step; bitmaps have
 * a single raster, while render targets and blanks bypass the cache. TextureFor ties it together:
 * it picks a step, searches the cache for the current device generation, may lend a larger raster
 * for some frames, and otherwise makes the pixels and places them in the atlas or a texture of
 * their own. The cache and the waiting list change inside const methods without a lock, so calls
 * on one source must not overlap.
 */
#include "engine/render/SpriteSource.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/render/AssetError.h"
#include "engine/render/SdlSurface.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Longest side of a raster in pixels. TextureFor lowers the step until both sides fit, so a larger
// request gets a softer picture instead of an error.
constexpr int kMaxRasterSide = 4096;
constexpr float kMaxSvgSide = 8192.f;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The value of attribute `name` inside the tag text, or "". A plain scan: tags are read for every
// sprite loaded, and nothing here needs more than `name = "value"` (or single quotes).
std::string Attribute(std::string_view tag, std::string_view name) {
    // Each hit is only a candidate: "width" also occurs inside "stroke-width", so the scan goes on
    // until a hit stands after white space and is followed by an equals sign and a quoted value.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at > 0 && !IsSpace(tag[at - 1])) continue;  // the end of a longer name
        size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const size_t start = ++i;
        while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
        if (i >= tag.size()) continue;  // unterminated
        return std::string(tag.substr(start, i - start));
    }
    return {};
}

// Collects every number and steps over characters strtof cannot start on, so commas, spaces and
// units act as separators: "0,0 64px 32" gives 0, 0, 64, 32. strtof also accepts inf and nan,
// which is why ParseSvgInfo tests the size for both.
std::vector<float> Numbers(const std::string& s) {
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        out.push_back(v);
        p = end;
    }
    return out;
}

// Returns 0 for "no usable length". A percentage refers to a viewport unknown here, so it counts
// as absent and leaves the size to the viewBox; a unit is dropped, so "24px" gives 24.
float Length(const std::string& s) {
    if (s.empty() || s.find('%') != std::string::npos) return 0.f;
    auto n = Numbers(s);
    return n.empty() ? 0.f : n[0];
}

}  // namespace

SvgInfo ParseSvgInfo(const std::string& text, const std::string& path) {
    const size_t open = text.find("<svg");
    if (open == std::string::npos) throw AssetError(path, "not an SVG document (no <svg> element)");
    const size_t close = text.find('>', open);
    if (close == std::string::npos) throw AssetError(path, "unterminated <svg> tag");
    // A self-closing root has no end tag, so a slash just before the bracket is accepted in its
    // place.
    if (text.find("</svg>") == std::string::npos && text[close - 1] != '/')
        throw AssetError(path, "SVG document is not closed (missing </svg>)");
    // Skips the four characters of "<svg" but keeps the white space after them, which Attribute
    // needs in front of the first name.
    const std::string tag = text.substr(open + 4, close - open - 4);
    SvgInfo info;
    info.size = {Length(Attribute(tag, "width")), Length(Attribute(tag, "height"))};
    const auto vb = Numbers(Attribute(tag, "viewBox"));
    // Width and height count only as a pair: if either is missing, the viewBox replaces both. A
    // width of 10 alone with viewBox "0 0 64 32" gives 64 x 32.
    if ((info.size.x <= 0 || info.size.y <= 0) && vb.size() == 4) info.size = {vb[2], vb[3]};
    if (!(info.size.x > 0) || !(info.size.y > 0))  // NaN too
        throw AssetError(path, "SVG has no size (width/height or viewBox)");
    // Rasters follow the declared size (and its aspect): a side beyond the limit, or below one
    // pixel, would ask for gigabytes at the first draw.
    for (const float side : {info.size.x, info.size.y})
        if (!std::isfinite(side) || side < 1.f || side > kMaxSvgSide)
            throw AssetError(path, "SVG size " + std::to_string(info.size.x) + " x " + std::to_string(info.size.y) +
                                       " is out of range (each side 1 to " + std::to_string(int(kMaxSvgSide)) + " px)");
    // An absent attribute leaves the default from SvgInfo, but one with the wrong count of numbers
    // fails the load.
    if (auto b = Numbers(Attribute(tag, "data-border")); !b.empty()) {
        if (b.size() != 4) throw AssetError(path, "data-border needs four numbers: left bottom right top");
        info.border = {b[0], b[1], b[2], b[3]};
    }
    if (auto p = Numbers(Attribute(tag, "data-pivot")); !p.empty()) {
        if (p.size() != 2) throw AssetError(path, "data-pivot needs two numbers: x y");
        info.pivot = {p[0], p[1]};
        // A declared pivot of 0.5 0.5 equals the default, so the value alone could not show that
        // it was declared.
        info.hasPivot = true;
    }
    if (auto ppu = Numbers(Attribute(tag, "data-ppu")); !ppu.empty() && ppu[0] > 0) info.ppu = ppu[0];
    return info;
}

std::shared_ptr<SpriteSource> SpriteSource::FromSvgText(std::string text, std::string path) {
    auto s = std::shared_ptr<SpriteSource>(new SpriteSource());
    s->kind_ = Kind::Svg;
    // Has to run before the moves below, since it reads both the text and the path.
    s->svg_ = ParseSvgInfo(text, path);
    s->size_ = s->svg_.size;
    s->svgText_ = std::move(text);
    s->path_ = std::move(path);
    // SDL_image must accept it too; try a tiny raster now so a broken file fails at load.
    SDL_RWops* rw = SDL_RWFromConstMem(s->svgText_.data(), static_cast<int>(s->svgText_.size()));
    // Width 8 with height 0 makes SDL_image derive the height from the aspect. It leaves the
    // stream open, so the stream is closed here whether or not the load worked.
    SDL_Surface* probe = rw ? IMG_LoadSizedSVG_RW(rw, 8, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!probe) throw AssetError(s->path_, std::string("cannot parse SVG: ") + IMG_GetError());
    SDL_FreeSurface(probe);
    return s;
}

// An empty path marks the image as generated: TextureFor then gives it a texture of its own and
// keeps it out of the atlas.
std::shared_ptr<SpriteSource> SpriteSource::FromBitmap(Bitmap pixels, std::string path) {
    auto s = std::shared_ptr<SpriteSource>(new SpriteSource());
    s->kind_ = Kind::Png;
    s->size_ = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    s->bitmap_ = std::move(pixels);
    s->path_ = std::move(path);
    return s;
}

// Shares ownership, so the texture lives at least as long as this source. It must not be null, as
// its size is read at once.
std::shared_ptr<SpriteSource> SpriteSource::FromTexture(std::shared_ptr<Texture> texture) {
    auto s = std::shared_ptr<SpriteSource>(new SpriteSource());
    s->kind_ = Kind::Texture;
    s->size_ = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture_ = std::move(texture);
    return s;
}

std::shared_ptr<SpriteSource> SpriteSource::Blank(glm::vec2 size) {
    auto s = std::shared_ptr<SpriteSource>(new SpriteSource());
    s->kind_ = Kind::Blank;
    s->size_ = size;
    return s;
}

// Frees only textures this source created on the device that is current now. Atlas pages are
// shared with other sprites, and an id from another generation does not belong to this device.
SpriteSource::~SpriteSource() {
    RenderDevice* d = RenderDevice::Current();
    for (auto& c : cache_)
        if (d && c.generation == d->generation() && c.raster.id && c.raster.ownTexture) d->DestroyTexture(c.raster.id);
}

// Rounds up, so within the limits a raster is not noticeably smaller than it is drawn: 1.5 gives
// ceil(2.34) = 3, a scale of 1.68. The small bias keeps float noise just above a whole step from
// costing another step. The limits -24 and 16 stand for scales 1/64 and 16; zero, negative and NaN
// scales give step 0.
int SpriteSource::StepFor(float scale) {
    if (!(scale > 0.f)) return 0;
    return std::clamp(static_cast<int>(std::ceil(std::log2(scale) * 4.f - 1e-3f)), -24, 16);
}

float SpriteSource::ScaleOf(int step) { return std::exp2(static_cast<float>(step) / 4.f); }

Bitmap SpriteSource::Rasterise(int step) const {
    const float s = ScaleOf(step);
    const int w = std::max(1, static_cast<int>(std::ceil(size_.x * s)));
    SDL_RWops* rw = SDL_RWFromConstMem(svgText_.data(), static_cast<int>(svgText_.size()));
    // Only the width is asked for and the height follows from the aspect, so callers must take the
    // size from the bitmap returned.
    SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, w, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surf) throw AssetError(path_, std::string("cannot rasterise SVG: ") + IMG_GetError());
    Bitmap b = SurfaceToBitmap(surf);
    SDL_FreeSurface(surf);
    return b;
}

// The group matters only when this call makes the raster; a cached one is returned from wherever
// it was first placed.
SpriteSource::Raster SpriteSource::TextureFor(float scale, bool grayscale, SpriteAtlas::Group group,
                                              bool prepare) const {
    RenderDevice* d = RenderDevice::Current();
    if (!d) return {};
    if (kind_ == Kind::Blank) return {};
    // The result is not cached, so the destructor leaves this texture to its owner even though
    // ownTexture keeps its default of true.
    if (kind_ == Kind::Texture) {
        Raster r;
        r.id = texture_->id();
        r.size = {texture_->width(), texture_->height()};
        return r;
    }
    int step = 0;
    if (kind_ == Kind::Svg) {
        // The limit is applied before the cache lookup, so all oversized scales share one entry. A
        // 3000 px side at scale 2 starts at step 4 (6000 px) and comes down to step 1 (3568 px).
        step = StepFor(scale);
        while (step > -24 && std::max(size_.x, size_.y) * ScaleOf(step) > kMaxRasterSide) --step;
    }
    const uint64_t gen = d->generation();
    for (auto& c : cache_)
        if (c.generation == gen && c.step == step && c.gray == grayscale) return c.raster;
    // Entries of an earlier generation are dropped without destroying their textures, whose ids
    // mean nothing to this device. The search below can then rely on every entry being current.
    std::erase_if(cache_, [gen](const Cached& c) { return c.generation != gen; });
    if (kind_ == Kind::Svg && !prepare) {
        // The nearest larger raster made, to stand in while this step may be only passing through.
        const Cached* larger = nullptr;
        // Takes the smallest step above the wanted one: with 5 and 8 made and 3 wanted, 5 needs
        // the least scaling down. If nothing larger exists, the raster is made at once.
        for (const auto& c : cache_)
            if (c.gray == grayscale && c.step > step && (!larger || c.step < larger->step)) larger = &c;
        if (larger) {
            const uint64_t frame = Time::frameCount();
            // A step counts as staying only while it is asked for frame after frame: one left
            // alone for a frame passed through, and starts again when it comes back.
            std::erase_if(waiting_, [frame](const Waiting& x) { return x.last + 1 < frame; });
            auto w = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& x) {
                return x.generation == gen && x.step == step && x.gray == grayscale;
            });
            if (w == waiting_.end()) {
                waiting_.push_back({gen, step, grayscale, frame, frame});
                // Taken afresh, because push_back may move the storage and leave the old iterator
                // dangling.
                w = waiting_.end() - 1;
            }
            w->last = frame;
            // A step first asked for in frame 100 and in every frame after borrows through frame
            // 109 and gets its own raster in frame 110. Several requests within one frame count
            // once.
            if (frame - w->since < kSettleFrames) {
                // The flag is set on a copy; the cached entry must stay unmarked, as it is the
                // true raster for its own step.
                Raster r = larger->raster;
                r.standIn = true;
                return r;
            }
            waiting_.erase(w);
        }
    }

    // The raster's pixels (none on a device without pixels: only its size matters there).
    Bitmap made;
    const Bitmap* pixels = nullptr;
    glm::ivec2 size;
    if (!d->hasPixels()) {
        const float s = kind_ == Kind::Svg ? ScaleOf(step) : 1.f;
        size = {std::max(1, static_cast<int>(std::ceil(size_.x * s))), std::max(1, static_cast<int>(std::ceil(size_.y * s)))};
    } else {
        if (kind_ == Kind::Svg) made = Rasterise(step);
        if (grayscale) made = ToGrayscale(kind_ == Kind::Svg ? made : bitmap_);
        // Points at bitmap_ itself when nothing was converted, which spares a copy of the pixels.
        pixels = kind_ == Kind::Svg || grayscale ? &made : &bitmap_;
        size = {pixels->width, pixels->height};
    }
    const uint8_t* rgba = pixels ? pixels->rgba.data() : nullptr;
    Raster r;
    SpriteAtlas::Region region;
    // Art from files shares the atlas; generated images come and go, so they keep their own texture.
    if (!path_.empty() && SpriteAtlas::Place(*d, group, size.x, size.y, rgba, region)) {
        r.id = region.page;
        r.origin = region.at;
        r.size = {SpriteAtlas::kPageSize, SpriteAtlas::kPageSize};
        r.ownTexture = false;
    } else {
        // Files land here too when the atlas does not take their raster.
        r.id = d->CreateTexture(size.x, size.y, rgba);
        r.size = size;
    }
    // Measured from the pixels made, not from ScaleOf: a 10 px side at step 1 comes to 11.9, is
    // rounded up to 12, and so has scale 1.2.
    r.scale = {size.x / size_.x, size.y / size_.y};
    cache_.push_back({gen, step, grayscale, r});
    return r;
}

}  // namespace engine
