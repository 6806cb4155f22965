/*
 * Turns a string and its style into textured quads at draw time. The setters here store a value
 * and mark the cached layout stale, and Draw rebuilds it on that mark, a changed scale or a new
 * glyph atlas generation. The cache is mutable because Draw is const.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void TextMesh::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    dirty_ = true;
}

void TextMesh::SetFontSize(float s) {
    settings_.fontSize = s;
    dirty_ = true;
}

void TextMesh::SetFont(FontRef f) {
    settings_.font = std::move(f);
    dirty_ = true;
}

void TextMesh::SetAnchor(TextAnchor a) {
    anchor_ = a;
    dirty_ = true;
}

// The enum runs row by row, three columns each: MiddleCenter (4) given UpperRight (2) becomes 4 /
// 3 * 3 + 2 = 5, MiddleRight.
void TextMesh::SetAlignment(TextAnchor a) {
    // Lines align within the block as the anchor's column says; keep the row of the anchor.
    anchor_ = static_cast<TextAnchor>(static_cast<int>(anchor_) / 3 * 3 + static_cast<int>(a) % 3);
    dirty_ = true;
}

void TextMesh::SetOutline(float width, const Color& color) {
    settings_.outlineWidth = width;
    outlineColor_ = color;
    dirty_ = true;
}

void TextMesh::Draw(WorldDrawContext& ctx) const {
    if (text_.empty() || color_.a <= 0.f) return;
    const Node* n = node();
    const glm::vec3 ls = n->lossyScale();
    const float pixelScale = ctx.pixelsPerUnit() * std::max(std::abs(ls.x), std::abs(ls.y));
    if (pixelScale <= 0.f) return;
    // The slack avoids a new layout at each small zoom step: quads laid out at 100 pixels per unit
    // serve from 99 to 101.
    if (dirty_ || std::abs(pixelScale - layoutScale_) > layoutScale_ * 0.01f ||
        layout_.atlasGeneration != GlyphAtlasGeneration()) {
        TextSettings s = settings_;
        s.alignment = anchor_;
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        // The box has no size, so it shrinks to the node's origin and the alignment alone decides
        // on which side the text lies.
        LayoutText(text_, s, {0.f, 0.f}, pixelScale, layout_);
        layoutScale_ = pixelScale;
        dirty_ = false;
    }
    const glm::mat4& m = n->localToWorldMatrix();
    const Material* mat = material().get();
    for (const auto& q : layout_.quads) {
        const Color c = q.layer == GlyphQuad::Fill ? color_ : Color(outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a * color_.a);
        const glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(q.min.x, q.max.y, 0, 1)), glm::vec3(m * glm::vec4(q.max.x, q.max.y, 0, 1)),
                                      glm::vec3(m * glm::vec4(q.max.x, q.min.y, 0, 1)), glm::vec3(m * glm::vec4(q.min.x, q.min.y, 0, 1))};
        ctx.AddQuad(q.texture, corners, q.uv0, q.uv1, c, mat);
    }
}

}  // namespace engine
