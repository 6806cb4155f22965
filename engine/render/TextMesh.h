// Text in the world (damage numbers, labels over characters): laid out like UI text, drawn in its
// node's XY plane, placed by its anchor relative to the node, sorted like sprites.
#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace engine {

class TextMesh : public Renderer {
public:
    ENGINE_COMPONENT(TextMesh)

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Line height of the font in world units.
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float s);
    void SetFont(FontRef f);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a);
    // Alignment of lines within the block (left, centre, right of the anchor row).
    void SetAlignment(TextAnchor a);
    void SetOutline(float width, const Color& color);
    const Color& outlineColor() const { return outlineColor_; }

    void Draw(WorldDrawContext& ctx) const override;

private:
    std::string text_;
    TextSettings settings_{};
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    Color color_{1.f};
    Color outlineColor_{0.17f, 0.11f, 0.08f, 1.f};
    mutable TextLayoutResult layout_;
    mutable float layoutScale_ = -1.f;
    mutable bool dirty_ = true;
};

}  // namespace engine
