// Text layout shared by the UI text widget and world-space text: wrapping by words, alignment in a
// box, line spacing, outline and drop shadow, best fit. Layout runs in target pixels (the font is
// opened at the size the text appears on screen) and hands back quads in the text's local units.
#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    FontRef font;  // null: the default font
    float fontSize = 32.f;       // local units
    float lineSpacing = 1.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;  // largest size in [minSize, maxSize] that fits the box
    float minSize = 10.f, maxSize = 40.f;
    float outlineWidth = 0.f;    // local units; 0: none
    bool shadow = false;
    glm::vec2 shadowOffset{2.f, -2.f};  // local units, y up
};

// One glyph image placed in the box. Positions are local units relative to the box's top-left
// corner, x right, y up (so they run negative downwards).
struct GlyphQuad {
    glm::vec2 min, max;  // bottom-left, top-right
    glm::vec2 uv0, uv1;  // top-left, bottom-right
    TextureId texture = 0;
    enum Layer : uint8_t { Shadow, Outline, Fill } layer = Fill;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;  // shadow quads first, then outline, then fill
    glm::vec2 extent{0.f};         // width and height the laid-out lines take, local units
    int lines = 0;
    float fontSize = 0.f;          // the size used (differs from the setting with best fit)
    uint64_t atlasGeneration = 0;  // quads are valid while the glyph atlas keeps this generation
};

// Lays `text` (UTF-8; '\n' breaks lines) into a box of `boxSize` local units, drawn at `pixelScale`
// target pixels per local unit.
void LayoutText(std::string_view text, const TextSettings& settings, glm::vec2 boxSize, float pixelScale,
                TextLayoutResult& out);
// The size the text wants with no box limits (or wrapped at `maxWidth` local units when > 0).
glm::vec2 MeasureText(std::string_view text, const TextSettings& settings, float maxWidth = 0.f,
                      float pixelScale = 1.f);
// Changes whenever previously returned glyph quads stop being valid (new device, atlas rebuilt).
uint64_t GlyphAtlasGeneration();

}  // namespace engine
