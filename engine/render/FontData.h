// Inside of a font (internal to the renderer): the file's bytes, one SDL_ttf face per pixel size
// and outline width, and each face's glyphs (metrics, and where the glyph image sits in the atlas).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderDevice.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Glyph {
    int advance = 0, minx = 0;
    bool metrics = false;
    // Atlas image: valid while `atlasGeneration` matches the atlas (its shared generation when the
    // image lies in the screens' shared pages).
    uint64_t atlasGeneration = 0;
    bool shared = false;
    TextureId texture = 0;
    glm::ivec2 offset{0};  // image top-left relative to (pen x, line top)
    glm::ivec2 size{0};
    glm::vec2 uv0{0.f}, uv1{0.f};
};

struct FontFace {
    TTF_Font* font = nullptr;
    int pixelSize = 0, outline = 0;
    int ascent = 0, height = 0, lineSkip = 0;
    bool kerning = true;
    std::unordered_map<uint32_t, Glyph> glyphs;
    ~FontFace();
    const Glyph& Metrics(uint32_t cp);
    const Glyph& Image(uint32_t cp);  // metrics plus an atlas image
    int Kerning(uint32_t prev, uint32_t cp) const;
};

struct FontData {
    std::string path;
    std::vector<uint8_t> bytes;
    std::map<std::pair<int, int>, std::unique_ptr<FontFace>> faces;
    FontFace& Face(int pixelSize, int outline);
};

// Starts a frame of glyph use: rebuilds the glyph pages if the device changed or they ran full.
void GlyphAtlasBeginFrame();

}  // namespace engine
