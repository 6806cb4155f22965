#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/render/AssetError.h"
#include "engine/render/AtlasPages.h"
#include "engine/render/AssetRoots.h"
#include "engine/render/FontData.h"
#include "engine/render/SdlSurface.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

void EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
        return true;
    }();
    if (!ok) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

// Glyph images go into the screens' sprite atlas pages, so a text and the images around it are
// drawn in one call. Those pages are never rebuilt, so only the first kSharedPages screen pages take
// glyphs; glyphs beyond them (text scaled through many sizes by an animation, say) go to pages of
// their own, which start over with a new generation when they run full at the start of a frame.
class GlyphAtlas {
public:
    static constexpr size_t kSharedPages = 2;
    static constexpr int kOverflowPage = 1024;
    static constexpr size_t kMaxOverflowPages = 8;
    static GlyphAtlas& Get() {
        static GlyphAtlas a;
        return a;
    }
    // Bumps at every rebuild (of the overflow pages or for a new device); a glyph placed in the
    // shared pages stays valid while `sharedGeneration` holds (a new device).
    uint64_t generation() const { return generation_; }
    uint64_t sharedGeneration() const { return sharedGeneration_; }

    // A full overflow atlas is only rebuilt between frames, never under quads already submitted.
    void BeginFrame(bool betweenFrames) {
        RenderDevice* d = RenderDevice::Current();
        const uint64_t devGen = d ? d->generation() : 0;
        if (devGen != deviceGen_) {
            deviceGen_ = devGen;
            ++sharedGeneration_;
            Reset();
        } else if (betweenFrames && overflow_.pageCount() > kMaxOverflowPages) {
            Reset();
        }
    }

    struct Placed {
        TextureId texture = 0;
        glm::ivec2 at{0};
        int pageSize = 0;
        bool shared = false;
    };
    // Places an image in the shared pages, else in the overflow pages.
    bool Place(int w, int h, const uint8_t* rgba, Placed& out) {
        RenderDevice* d = RenderDevice::Current();
        if (!d) return false;
        BeginFrame(false);
        AtlasPages::Slot slot;
        const bool mayOpen = SpriteAtlas::PageCount(SpriteAtlas::Group::Screen) < kSharedPages;
        if (SpriteAtlas::PlaceRaw(*d, SpriteAtlas::Group::Screen, w, h, rgba, slot, mayOpen)) {
            out = {slot.page, slot.at, SpriteAtlas::kPageSize, true};
            return true;
        }
        if (!overflow_.Place(*d, w, h, rgba, slot)) return false;
        out = {slot.page, slot.at, kOverflowPage, false};
        return true;
    }

private:
    void Reset() {
        overflow_.Clear(RenderDevice::Current());
        ++generation_;
    }
    AtlasPages overflow_{kOverflowPage};
    uint64_t deviceGen_ = 0;
    uint64_t generation_ = 1, sharedGeneration_ = 1;
};

std::map<std::string, std::weak_ptr<const Font>, std::less<>>& FontCache() {
    static std::map<std::string, std::weak_ptr<const Font>, std::less<>> c;
    return c;
}
std::map<std::string, std::shared_ptr<const Font>, std::less<>>& FontKeep() {
    static std::map<std::string, std::shared_ptr<const Font>, std::less<>> c;
    return c;
}

}  // namespace

void GlyphAtlasBeginFrame() { GlyphAtlas::Get().BeginFrame(true); }
uint64_t GlyphAtlasGeneration() {
    GlyphAtlas::Get().BeginFrame(false);
    return GlyphAtlas::Get().generation();
}

FontFace::~FontFace() {
    if (font && TTF_WasInit()) TTF_CloseFont(font);
}

const Glyph& FontFace::Metrics(uint32_t cp) {
    Glyph& g = glyphs[cp];
    if (!g.metrics) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
            g.advance = adv;
            g.minx = minx;
        }
        g.metrics = true;
    }
    return g;
}

const Glyph& FontFace::Image(uint32_t cp) {
    Metrics(cp);
    Glyph& g = glyphs[cp];
    auto& atlas = GlyphAtlas::Get();
    atlas.BeginFrame(false);
    if (g.atlasGeneration != 0 && g.atlasGeneration == (g.shared ? atlas.sharedGeneration() : atlas.generation()))
        return g;
    g.texture = 0;
    g.size = {0, 0};
    g.shared = false;
    g.atlasGeneration = atlas.generation();
    // Where the image went, in the generation that keeps it valid.
    auto keep = [&](const GlyphAtlas::Placed& p, glm::ivec2 size) {
        g.texture = p.texture;
        g.shared = p.shared;
        g.atlasGeneration = p.shared ? atlas.sharedGeneration() : atlas.generation();
        g.size = size;
        g.uv0 = glm::vec2(p.at) / float(p.pageSize);
        g.uv1 = glm::vec2(p.at + size) / float(p.pageSize);
    };
    if (cp == ' ' || cp == '\t' || cp == 0xA0) return g;
    RenderDevice* d = RenderDevice::Current();
    if (!d) return g;
    if (!d->hasPixels()) {
        // Layout and batching still need plausible rectangles.
        const glm::ivec2 sz(std::max(1, g.advance + 2 * outline), std::max(1, height + 2 * outline));
        GlyphAtlas::Placed p;
        if (atlas.Place(sz.x, sz.y, nullptr, p)) {
            g.offset = {std::min(0, g.minx) - outline, -outline};
            keep(p, sz);
        }
        return g;
    }
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    Bitmap b = SurfaceToBitmap(s);
    SDL_FreeSurface(s);
    // Crop to the inked pixels so the atlas holds no empty margins.
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.At(x, y)[3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return g;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) std::memcpy(&px[static_cast<size_t>(y) * w * 4], b.At(x0, y0 + y), static_cast<size_t>(w) * 4);
    GlyphAtlas::Placed p;
    if (!atlas.Place(w, h, px.data(), p)) return g;
    g.offset = {std::min(0, g.minx) - outline + x0, -outline + y0};
    keep(p, {w, h});
    return g;
}

int FontFace::Kerning(uint32_t prev, uint32_t cp) const {
    if (!kerning || prev == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, prev, cp);
}

FontFace& FontData::Face(int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    auto key = std::make_pair(pixelSize, outline);
    if (auto it = faces.find(key); it != faces.end()) return *it->second;
    EnsureTtf();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f) throw AssetError(path, std::string("cannot open font: ") + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    auto face = std::make_unique<FontFace>();
    face->font = f;
    face->pixelSize = pixelSize;
    face->outline = outline;
    face->ascent = TTF_FontAscent(f);
    face->height = TTF_FontHeight(f);
    face->lineSkip = TTF_FontLineSkip(f);
    FontFace& ref = *face;
    faces.emplace(key, std::move(face));
    return ref;
}

Font::Font(std::shared_ptr<FontData> data) : data_(std::move(data)) {}
Font::~Font() = default;
const std::string& Font::path() const { return data_->path; }

std::shared_ptr<const Font> Font::Load(std::string_view path) {
    auto& cache = FontCache();
    if (auto it = cache.find(path); it != cache.end())
        if (auto f = it->second.lock()) return f;
    auto file = AssetRoots::Find("fonts", path, {".ttf", ".otf", ""});
    if (!file) throw AssetError("fonts/" + std::string(path), "no font file (.ttf or .otf) in the asset folders");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw AssetError(file->string(), "cannot open font file");
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    auto data = std::make_shared<FontData>();
    data->path = file->string();
    data->bytes.assign(s.begin(), s.end());
    // Fail now, not when first drawn: open it once at a common size.
    data->Face(32, 0);
    auto font = std::make_shared<const Font>(std::move(data));
    cache[std::string(path)] = font;
    FontKeep()[std::string(path)] = font;  // fonts stay loaded for the run
    return font;
}

std::shared_ptr<const Font> Font::Default() {
    static std::weak_ptr<const Font> cached;
    if (auto f = cached.lock()) return f;
    auto f = Load(kDefaultPath);
    cached = f;
    return f;
}

namespace Fonts {
void ClearCache() {
    FontKeep().clear();
    FontCache().clear();
}
}  // namespace Fonts

}  // namespace engine
