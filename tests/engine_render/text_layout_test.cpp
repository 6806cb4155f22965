// Text layout: wrapping by words, alignment in the box, truncation, best fit, outline and shadow
// layers, and fonts that are missing or broken failing at load with their path.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/render/AssetError.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// Lays text out without drawing it; the tests then judge the line count, the extent and the glyph
// quads of the result.
class TextLayoutTest : public RenderFixture {
protected:
    // LayoutText fills a result passed to it. A new one for each call keeps layouts apart, so two
    // of them can be compared.
    TextLayoutResult Lay(const std::string& text, glm::vec2 box, TextSettings s = {}) {
        TextLayoutResult r;
        LayoutText(text, s, box, 1.f, r);
        return r;
    }
    // Box around the quads of one layer: x and y hold the smallest corner, z and w the largest.
    // Local y runs upwards, so w is the top edge and y the bottom one. With no quad in that layer
    // the box stays inverted, with minimum 1e9 and maximum -1e9.
    static glm::vec4 Bounds(const TextLayoutResult& r, GlyphQuad::Layer layer = GlyphQuad::Fill) {
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (auto& q : r.quads)
            if (q.layer == layer) b = {std::min(b.x, q.min.x), std::min(b.y, q.min.y), std::max(b.z, q.max.x), std::max(b.w, q.max.y)};
        return b;
    }
};

TEST_F(TextLayoutTest, WrapsByWordsAndBreaksWordsLongerThanTheLine) {
    TextSettings s;
    s.fontSize = 30;
    const auto wide = Lay("Bold display text wraps", {2000, 500}, s);
    EXPECT_EQ(wide.lines, 1);
    const auto narrow = Lay("Bold display text wraps", {180, 500}, s);
    // The exact count depends on the widths of the font's glyphs, so only a minimum is checked.
    EXPECT_GE(narrow.lines, 2);
    EXPECT_LE(narrow.extent.x, 180.f);
    EXPECT_EQ(Lay("first\nsecond", {2000, 500}, s).lines, 2) << "explicit line breaks";
    const auto longWord = Lay("Supercalifragilistic", {100, 500}, s);
    EXPECT_GE(longWord.lines, 2);
    EXPECT_LE(Bounds(longWord).z, 100.5f) << "a word wider than the box is split, not spilled";
    // Stays set in s from here on, so the wrapping cases have to come before it. The 180 wide box
    // that gave several lines above now gives one.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("Bold display text wraps", {180, 500}, s).lines, 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    TextSettings s;
    s.fontSize = 30;
    const glm::vec2 box(400, 200);  // local y runs from 0 (top) down to -200
    s.alignment = TextAnchor::UpperLeft;
    // Vertical tolerances are wider than horizontal ones because glyphs need not touch the top or
    // bottom of their line.
    const glm::vec4 ul = Bounds(Lay("Level 10", box, s));
    EXPECT_NEAR(ul.x, 0.f, 4.f);
    EXPECT_NEAR(ul.w, 0.f, 10.f);
    s.alignment = TextAnchor::LowerRight;
    const glm::vec4 lr = Bounds(Lay("Level 10", box, s));
    EXPECT_NEAR(lr.z, 400.f, 4.f);
    EXPECT_NEAR(lr.y, -200.f, 10.f);
    s.alignment = TextAnchor::MiddleCenter;
    const glm::vec4 m = Bounds(Lay("Level 10", box, s));
    // The centre of the box is x = 400 / 2 = 200 and, with y running down to -200, y = -100.
    EXPECT_NEAR((m.x + m.z) * 0.5f, 200.f, 3.f);
    EXPECT_NEAR((m.y + m.w) * 0.5f, -100.f, 8.f);
    EXPECT_NEAR(m.z - m.x, ul.z - ul.x, 0.5f) << "alignment moves the text, never resizes it";
}

TEST_F(TextLayoutTest, TruncationKeepsWholeLinesAndBestFitShrinksToFit) {
    TextSettings s;
    s.fontSize = 30;
    const std::string text = "one two three four five six seven eight nine ten";
    const auto all = Lay(text, {150, 1000}, s);
    // The same width wraps the text the same way, so a lower line count can only come from the
    // height of 80.
    const auto cut = Lay(text, {150, 80}, s);
    EXPECT_GT(all.lines, cut.lines);
    EXPECT_GE(cut.lines, 1);
    EXPECT_LE(cut.extent.y, 80.f + 0.5f);
    EXPECT_EQ(Lay(text, {150, 5}, s).lines, 1) << "a box lower than a line still shows the first";
    // From here the size is picked between minSize and maxSize, and the fontSize of 30 is no upper
    // limit: the short text below ends at 60.
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    const auto fit = Lay("Best fit shrinks a long label", {300, 40}, s);
    EXPECT_LT(fit.fontSize, 40.f);
    EXPECT_GE(fit.fontSize, 8.f);
    EXPECT_LE(Bounds(fit).z, 300.5f);
    EXPECT_EQ(Lay("Hi", {300, 200}, s).fontSize, 60.f) << "short text grows to the largest size";
}

TEST_F(TextLayoutTest, OutlineAndShadowComeUnderTheFill) {
    TextSettings s;
    s.fontSize = 40;
    s.outlineWidth = 3;
    s.shadow = true;
    s.shadowOffset = {4, -4};
    const auto r = Lay("Go", {400, 100}, s);
    // Stops here if nothing was laid out, since the loop below would pass over an empty list
    // without checking anything.
    ASSERT_FALSE(r.quads.empty());
    // Order: every shadow quad, then every outline quad, then the fill.
    int lastLayer = -1;
    // Layer values may repeat but not fall: 0, 0, 1, 2 passes and 0, 1, 0 does not. Starting from
    // -1 lets the first quad pass whatever its layer.
    for (auto& q : r.quads) {
        EXPECT_GE(static_cast<int>(q.layer), lastLayer);
        lastLayer = q.layer;
    }
    const glm::vec4 fill = Bounds(r), edge = Bounds(r, GlyphQuad::Outline), shadow = Bounds(r, GlyphQuad::Shadow);
    // The outline is 3 wide; asking for 2 leaves one unit for rounding at the glyph edges.
    EXPECT_LE(edge.x, fill.x - 2.f) << "the outline reaches past the fill";
    EXPECT_GE(edge.z, fill.z + 2.f);
    // Measured from the outline and not from the fill: the shadow includes the outline, so from
    // the fill the distance would be about 4 - 3 = 1.
    EXPECT_NEAR(shadow.x - edge.x, 4.f, 0.5f) << "the shadow is the outlined shape, offset";
    EXPECT_NEAR(shadow.y - edge.y, -4.f, 0.5f);
}

TEST_F(TextLayoutTest, MissingOrBrokenFontsNameTheirPath) {
    // One font that does not exist and one whose load fails for its content; both must throw from
    // Load itself, not later when text is laid out.
    for (const char* path : {"NoSuchFont", "broken"}) {
        SCOPED_TRACE(path);
        try {
            Font::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // The failed loads above must not keep the default font from loading.
    EXPECT_NO_THROW(Font::Default());
}

}  // namespace
