/*
 * Turns UTF-8 text into positioned glyph quads, or only measures it. LayoutText decodes the text,
 * settles a pixel size (by binary search for best fit), breaks lines, drops those beyond a
 * truncating box and places the glyphs; MeasureText shares the decoding, the face lookup and the
 * line breaking, but makes no quads. Both work in target pixels and divide by the scale on the way
 * out, and LayoutText also turns its downward y into an upward one there.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/FontData.h"

namespace engine {

namespace {

// Bad input becomes U+FFFD and the scan moves on by one byte, so broken text neither stalls the
// loop nor hides the valid characters after it.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n;
        uint32_t cp;
        // The high bits of the lead byte tell how many continuation bytes follow (n); its
        // remaining bits start the code point.
        if (c < 0x80) {
            n = 0, cp = c;
        } else if ((c >> 5) == 6) {
            n = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);  // stray continuation or invalid lead byte
            ++i;
            continue;
        }
        // Checks that the last continuation byte lies inside the text before the loop reads any of
        // them.
        bool ok = i + n < s.size() || n == 0;
        for (int k = 1; ok && k <= n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b >> 6) != 2) ok = false;
            // Each byte adds six bits. For C3 A9 the lead leaves 3, and 3 * 64 + 41 = 233, which
            // is U+00E9.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

// A half-open range of code points, begin included and end not, with its width in pixels less
// trailing spaces.
struct Line {
    size_t begin, end;
    int width;
};

int RangeWidth(FontFace& f, const std::vector<uint32_t>& cps, size_t b, size_t e) {
    while (e > b && cps[e - 1] == ' ') --e;  // trailing spaces take no room
    int w = 0;
    uint32_t prev = 0;
    for (size_t i = b; i < e; ++i) {
        w += f.Kerning(prev, cps[i]) + f.Metrics(cps[i]).advance;
        prev = cps[i];
    }
    return w;
}

// Greedy word wrap; a word longer than the line is broken between characters.
void BreakLines(FontFace& f, const std::vector<uint32_t>& cps, bool wrap, int maxWidth, std::vector<Line>& out,
                bool& wordBroken) {
    out.clear();
    wordBroken = false;
    size_t start = 0;
    int width = 0;
    uint32_t prev = 0;
    // SIZE_MAX means the current line has no space to break at yet.
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t cp = cps[i];
        // A newline breaks the line whether or not wrapping is on, and belongs to neither side:
        // "a\n" gives two lines, the second empty.
        if (cp == '\n') {
            out.push_back({start, i, RangeWidth(f, cps, start, i)});
            start = i + 1, width = 0, prev = 0, lastSpace = SIZE_MAX;
            continue;
        }
        const int adv = f.Kerning(prev, cp) + f.Metrics(cp).advance;
        // A space may hang over the edge, as RangeWidth drops it at a line's end. The test i >
        // start leaves at least one character on each wrapped line, so a box narrower than a glyph
        // still makes progress.
        if (wrap && cp != ' ' && width + adv > maxWidth && i > start) {
            if (lastSpace != SIZE_MAX && lastSpace >= start) {
                out.push_back({start, lastSpace, RangeWidth(f, cps, start, lastSpace)});
                start = lastSpace + 1;
            } else {
                out.push_back({start, i, RangeWidth(f, cps, start, i)});
                start = i;
                wordBroken = true;
            }
            lastSpace = SIZE_MAX;
            // The characters after the space were already counted in the old line, so the new one
            // is measured again. With 10 px glyphs and a limit of 45, "ab cd" overflows at d: the
            // first line is "ab", c is measured again as 10, and d makes it 20.
            width = RangeWidth(f, cps, start, i);
            prev = i > start ? cps[i - 1] : 0;
            width += f.Kerning(prev, cp) + f.Metrics(cp).advance;
            prev = cp;
            continue;
        }
        if (cp == ' ') lastSpace = i;
        width += adv;
        prev = cp;
    }
    // Pushed even when empty, so there is at least one line and the callers' size() - 1 cannot go
    // negative.
    out.push_back({start, cps.size(), RangeWidth(f, cps, start, cps.size())});
}

// The first line needs the face height and each further one linePx: height 20, step 24 and box 70
// give 1 + floor(50 / 24) = 3. One line is kept however low the box is, and the small bias saves a
// last line that fits exactly from float error.
int MaxLines(const FontFace& f, int linePx, float boxH) {
    if (boxH < f.height || linePx <= 0) return 1;
    return 1 + static_cast<int>(std::floor((boxH - f.height) / static_cast<float>(linePx) + 1e-3f));
}

// At least one pixel, so that a tiny or zero spacing still moves each line down.
int LinePx(const FontFace& f, float spacing) { return std::max(1, static_cast<int>(std::lround(f.lineSkip * spacing))); }

FontFace& FaceFor(const TextSettings& s, int px, int outline) {
    FontRef font = s.font ? s.font : Font::Default();
    return font->data().Face(px, outline);
}

bool Fits(const TextSettings& s, const std::vector<uint32_t>& cps, int px, glm::vec2 boxPx) {
    FontFace& f = FaceFor(s, px, 0);
    std::vector<Line> lines;
    bool broken = false;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(f, cps, wrap, static_cast<int>(boxPx.x), lines, broken);
    // A split word counts as not fitting, so best fit goes on to smaller sizes before it accepts
    // one.
    if (broken) return false;
    for (auto& l : lines)
        if (l.width > boxPx.x + 0.5f) return false;
    const int linePx = LinePx(f, s.lineSpacing);
    return static_cast<float>((static_cast<int>(lines.size()) - 1) * linePx + f.height) <= boxPx.y + 0.5f;
}

}  // namespace

void LayoutText(std::string_view text, const TextSettings& s, glm::vec2 boxSize, float pixelScale,
                TextLayoutResult& out) {
    out.quads.clear();
    out.lines = 0;
    out.extent = {0.f, 0.f};
    // Read before any glyph is fetched: should the generation change during this call, the result
    // carries the older number.
    out.atlasGeneration = GlyphAtlasGeneration();
    const float scale = pixelScale > 0.f ? pixelScale : 1.f;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    const glm::vec2 boxPx = boxSize * scale;

    int px = std::max(1, static_cast<int>(std::lround(s.fontSize * scale)));
    if (s.bestFit) {
        int lo = std::max(1, static_cast<int>(std::lround(s.minSize * scale)));
        int hi = std::max(lo, static_cast<int>(std::lround(s.maxSize * scale)));
        // The minimum stands if no size fits, even though the text then overflows.
        px = lo;
        // Relies on smaller sizes fitting whenever a larger one does. From 10 to 20 with 13 the
        // largest that fits, it tries 15, 12, 13 and 14 and keeps 13.
        while (lo <= hi) {  // largest size that fits
            const int mid = (lo + hi) / 2;
            if (Fits(s, cps, mid, boxPx)) {
                px = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    out.fontSize = px / scale;
    // Empty text still reports its font size, with no lines and a zero extent.
    if (cps.empty()) return;

    const int outlinePx = s.outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(s.outlineWidth * scale))) : 0;
    FontFace& fill = FaceFor(s, px, 0);
    FontFace* edge = outlinePx > 0 ? &FaceFor(s, px, outlinePx) : nullptr;

    std::vector<Line> lines;
    bool broken = false;
    BreakLines(fill, cps, s.horizontalOverflow == HorizontalWrapMode::Wrap, static_cast<int>(std::floor(boxPx.x)), lines,
               broken);
    const int linePx = LinePx(fill, s.lineSpacing);
    // Whole lines are dropped from the end before the block is measured, so the alignment below
    // centres only what is left.
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        const int maxLines = MaxLines(fill, linePx, boxPx.y);
        if (static_cast<int>(lines.size()) > maxLines) lines.resize(maxLines);
    }
    out.lines = static_cast<int>(lines.size());
    const int blockH = (out.lines - 1) * linePx + fill.height;
    int maxW = 0;
    for (auto& l : lines) maxW = std::max(maxW, l.width);
    out.extent = {maxW / scale, blockH / scale};

    // The alignment value counts row by row, three to a row: 5 is column 2, row 1, the right of
    // the middle row.
    const int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // A block taller than the box gives a negative top when centred, so it spills over evenly
    // above and below.
    const float top = row == 0 ? 0.f : row == 1 ? std::round((boxPx.y - blockH) * 0.5f) : boxPx.y - blockH;
    const glm::ivec2 shadowPx = s.shadow ? glm::ivec2(glm::round(s.shadowOffset * scale)) : glm::ivec2(0);

    // Kept apart so that all shadows come first in the result, then all outlines, then all fills.
    // Drawn in that order, no letter's outline covers its neighbour's fill.
    std::vector<GlyphQuad> shadow, outline, body;
    auto emit = [&](std::vector<GlyphQuad>& into, const Glyph& g, float x, float y, GlyphQuad::Layer layer) {
        // A glyph without a picture gets no quad, but the caller's pen still moves past it.
        if (!g.texture || g.size.x <= 0) return;
        GlyphQuad q;
        const float x0 = x + g.offset.x, y0 = y + g.offset.y;
        // The top edge in layout becomes the larger y: at scale 2, y0 = 10 and height 16 give a
        // min y of -13 and a max y of -5.
        q.min = {x0 / scale, -(y0 + g.size.y) / scale};
        q.max = {(x0 + g.size.x) / scale, -y0 / scale};
        q.uv0 = g.uv0;
        q.uv1 = g.uv1;
        q.texture = g.texture;
        q.layer = layer;
        into.push_back(q);
    };
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float x0 = col == 0 ? 0.f : col == 1 ? std::round((boxPx.x - l.width) * 0.5f) : std::round(boxPx.x - l.width);
        const float y = top + static_cast<float>(li) * linePx;
        float pen = x0;
        uint32_t prev = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const uint32_t cp = cps[i];
            pen += fill.Kerning(prev, cp);
            const Glyph& g = fill.Image(cp);
            if (edge) {
                const Glyph& e = edge->Image(cp);
                emit(outline, e, pen, y, GlyphQuad::Outline);
                // With an outline, the shadow is cast by the outlined glyph, so it is as wide as
                // what is drawn above it. The y offset is subtracted because it points up while y
                // runs down here.
                if (s.shadow) emit(shadow, e, pen + shadowPx.x, y - shadowPx.y, GlyphQuad::Shadow);
            } else if (s.shadow) {
                emit(shadow, g, pen + shadowPx.x, y - shadowPx.y, GlyphQuad::Shadow);
            }
            emit(body, g, pen, y, GlyphQuad::Fill);
            // The fill face alone sets the advance and the kerning, so an outline does not change
            // the spacing.
            pen += g.advance;
            prev = cp;
        }
    }
    out.quads.reserve(shadow.size() + outline.size() + body.size());
    out.quads.insert(out.quads.end(), shadow.begin(), shadow.end());
    out.quads.insert(out.quads.end(), outline.begin(), outline.end());
    out.quads.insert(out.quads.end(), body.begin(), body.end());
}

// Measures at fontSize with best fit off and no lines cut, and wraps only when maxWidth is
// positive.
glm::vec2 MeasureText(std::string_view text, const TextSettings& settings, float maxWidth, float pixelScale) {
    TextSettings s = settings;
    s.bestFit = false;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.horizontalOverflow = maxWidth > 0.f ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    const float scale = pixelScale > 0.f ? pixelScale : 1.f;
    FontFace& f = FaceFor(s, std::max(1, static_cast<int>(std::lround(s.fontSize * scale))), 0);
    const auto cps = DecodeUtf8(text);
    std::vector<Line> lines;
    bool broken = false;
    BreakLines(f, cps, maxWidth > 0.f, static_cast<int>(maxWidth * scale), lines, broken);
    int maxW = 0;
    for (auto& l : lines) maxW = std::max(maxW, l.width);
    const int linePx = LinePx(f, s.lineSpacing);
    // Empty text still counts as one line high here, unlike the zero extent LayoutText gives it.
    const int h = (static_cast<int>(lines.size()) - 1) * linePx + f.height;
    // Room for the outline on both sides, added after the division because outlineWidth is not in
    // target pixels. A shadow is not counted.
    const float pad = s.outlineWidth * 2.f;
    return {maxW / scale + pad, h / scale + pad};
}

}  // namespace engine
