// UI text: font, size (layout units), colour, alignment in its box, wrapping, line spacing, best
// fit, and an outline or a drop shadow in the house style (bold display font, dark edge).
#pragma once
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    ENGINE_COMPONENT(Text)

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    const FontRef& font() const { return settings_.font; }
    void SetFont(FontRef f);
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float s);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float s);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return settings_.bestFit; }
    void SetBestFit(bool on, float minSize = 10.f, float maxSize = 40.f);

    // Outline of `width` layout units around every glyph; width 0 turns it off.
    void SetOutline(const Color& color, float width = 3.f);
    float outlineWidth() const { return settings_.outlineWidth; }
    const Color& outlineColor() const { return outlineColor_; }
    void SetShadow(const Color& color, glm::vec2 offset = {3.f, -3.f});
    void DisableShadow();
    bool hasShadow() const { return settings_.shadow; }

    float preferredWidth() const override;
    float preferredHeight() const override;  // wrapped at the box width
    const TextSettings& settings() const { return settings_; }
    // The last layout (valid after drawing or after Mesh()).
    const TextLayoutResult& layout() const { return layout_; }

    bool pixelSnap() const override { return true; }
    // Lays the text out once at `info`, which puts its glyphs into the glyph atlas.
    void Prepare(const UiDrawInfo& info) const override;

protected:
    void Populate(UiMesh& mesh, const UiDrawInfo& info) const override;
    bool NeedsRebuild(const UiDrawInfo& info) const override;

private:
    std::string text_;
    TextSettings settings_{};
    Color outlineColor_{0.17f, 0.11f, 0.08f, 1.f};
    Color shadowColor_{0.17f, 0.11f, 0.08f, 0.8f};
    mutable TextLayoutResult layout_;
    mutable glm::vec2 builtBox_{-1.f};
};

}  // namespace engine
