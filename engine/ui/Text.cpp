/*
 * Keeps a string with its layout settings and turns them into glyph quads. Setters mark the
 * vertices dirty; Populate then lays the text out into layout_ and copies the quads to the mesh.
 * NeedsRebuild catches what setters cannot see: a changed glyph atlas or pixel scale.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string t) {
    // Unchanged text costs no new layout, so callers may set it repeatedly.
    if (t == text_) return;
    text_ = std::move(t);
    SetVerticesDirty();
}
void Text::SetFont(FontRef f) {
    settings_.font = std::move(f);
    SetVerticesDirty();
}
void Text::SetFontSize(float s) {
    if (s == settings_.fontSize) return;
    settings_.fontSize = s;
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    settings_.alignment = a;
    SetVerticesDirty();
}
void Text::SetLineSpacing(float s) {
    settings_.lineSpacing = s;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    settings_.horizontalOverflow = m;
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    settings_.verticalOverflow = m;
    SetVerticesDirty();
}
void Text::SetBestFit(bool on, float minSize, float maxSize) {
    settings_.bestFit = on;
    settings_.minSize = minSize;
    settings_.maxSize = maxSize;
    SetVerticesDirty();
}
void Text::SetOutline(const Color& color, float width) {
    // The colour is applied in Populate, while the width goes to the layout with the other
    // settings.
    outlineColor_ = color;
    settings_.outlineWidth = width;
    SetVerticesDirty();
}
void Text::SetShadow(const Color& color, glm::vec2 offset) {
    shadowColor_ = color;
    settings_.shadow = true;
    settings_.shadowOffset = offset;
    SetVerticesDirty();
}
void Text::DisableShadow() {
    settings_.shadow = false;
    SetVerticesDirty();
}

float Text::preferredWidth() const { return MeasureText(text_, settings_, 0.f).x; }

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    // Height depends on the box width only when lines wrap; otherwise 0 is passed, as in
    // preferredWidth.
    const float w = rt && settings_.horizontalOverflow == HorizontalWrapMode::Wrap ? rt->rect().width : 0.f;
    return MeasureText(text_, settings_, w).y;
}

bool Text::NeedsRebuild(const UiDrawInfo& info) const {
    // The stored quads hold textures and coordinates from the atlas, so they are valid only for
    // the generation they were laid out with.
    if (layout_.atlasGeneration != GlyphAtlasGeneration()) return true;
    // Allows 0.5% of drift from the scale last built: at 2, a rebuild needs a change above 0.01.
    return std::abs(info.pixelScale - builtBox_.x) > builtBox_.x * 0.005f;
}

void Text::Prepare(const UiDrawInfo& info) const {
    // Uses the same inputs as Populate so the same glyphs are requested, but a throwaway result,
    // leaving layout_ and builtBox_ matching the mesh last built.
    TextLayoutResult scratch;
    LayoutText(text_, settings_, info.rect.size(), info.pixelScale, scratch);
}

void Text::Populate(UiMesh& mesh, const UiDrawInfo& info) const {
    const Rect& r = info.rect;
    LayoutText(text_, settings_, r.size(), info.pixelScale, layout_);
    builtBox_ = {info.pixelScale, 0.f};
    // Quad positions are relative to the box's top left corner: a 200 by 50 box with a centred
    // pivot gives (-100, 25).
    const glm::vec2 origin(r.xMin(), r.yMax());
    const Color32 shadow = ToColor32(shadowColor_), outline = ToColor32(outlineColor_);
    for (const auto& q : layout_.quads) {
        // Set for each quad, since glyphs of one text may lie on different textures.
        mesh.BeginPart(q.texture);
        if (q.layer == GlyphQuad::Fill)
            mesh.AddRect(origin + q.min, origin + q.max, q.uv0, q.uv1);
        else
            mesh.AddRect(origin + q.min, origin + q.max, q.uv0, q.uv1, q.layer == GlyphQuad::Shadow ? shadow : outline,
                         UiMesh::kAlphaOnly);
    }
}

}  // namespace engine
