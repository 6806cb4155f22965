/*
 * Collects UI geometry into textured parts and rebuilds an element's mesh only on demand. Mesh
 * compares the current box and grayscale flag with those of the last build, and calls the
 * subclass's Populate when they differ, the dirty flag is set or NeedsRebuild asks for it.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Only a repeat of the latest texture continues its part; returning to an earlier one opens a new
// part.
void UiMesh::BeginPart(TextureId tex) {
    if (!parts.empty() && parts.back().texture == tex) return;
    parts.push_back({tex, static_cast<uint32_t>(verts.size()), 0, static_cast<uint32_t>(indices.size()), 0});
}

void UiMesh::AddVert(glm::vec2 pos, glm::vec2 uv, Color32 c, Mode m) {
    if (parts.empty()) BeginPart(0);
    verts.push_back({pos, uv, c, m});
    ++parts.back().vn;
}

// A part must already be open, through BeginPart or AddVert.
void UiMesh::AddTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    parts.back().in += 3;
}

int UiMesh::partVertexCount() const { return parts.empty() ? 0 : static_cast<int>(parts.back().vn); }

void UiMesh::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, Color32 c, Mode m) {
    if (max.x <= min.x || max.y <= min.y) return;
    // Indices count from the part's start: a second rectangle has base 4 and triangles 4, 5, 6 and
    // 4, 6, 7.
    const int base = partVertexCount();
    AddVert({min.x, max.y}, uv0, c, m);
    AddVert({max.x, max.y}, {uv1.x, uv0.y}, c, m);
    AddVert({max.x, min.y}, uv1, c, m);
    AddVert({min.x, min.y}, {uv0.x, uv1.y}, c, m);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base, base + 2, base + 3);
}

float UiMesh::Area() const {
    float area = 0.f;
    for (const auto& p : parts)
        for (uint32_t i = 0; i + 2 < p.in; i += 3) {
            const glm::vec2 a = verts[p.v0 + indices[p.i0 + i]].pos, b = verts[p.v0 + indices[p.i0 + i + 1]].pos,
                            c = verts[p.v0 + indices[p.i0 + i + 2]].pos;
            // The absolute value makes winding irrelevant; overlapping triangles are counted
            // twice.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
    return area;
}

// Copies the settings but not the mesh or caches, so the copy starts dirty and builds its own.
Graphic::Graphic(const Graphic& o)
    : Component(o), color_(o.color_), tint_(o.tint_), raycastTarget_(o.raycastTarget_), material_(o.material_) {}

void Graphic::Awake() {
    if (!node()->GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

void Graphic::SetColor(const Color& c) { color_ = c; }
void Graphic::SetAlpha(float a) { color_.a = a; }
void Graphic::SetTint(const Color& t) { tint_ = t; }

void Graphic::SetMaterial(MaterialRef m) {
    material_ = std::move(m);
    dirty_ = true;
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(node()); }
Canvas* Graphic::canvas() const { return node()->GetComponentInParent<Canvas>(); }

bool Graphic::NeedsRebuild(const UiDrawInfo&) const { return false; }

const UiMesh& Graphic::Mesh(const UiDrawInfo& in) const {
    UiDrawInfo info = in;
    const RectTransform* rt = rectTransform();
    info.rect = rt ? rt->rect() : Rect{};
    const Rect& a = info.rect;
    const Rect& b = built_.rect;
    const bool rectChanged = a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
    // A changed pixelScale alone does not rebuild; a subclass that depends on it must say so in
    // NeedsRebuild.
    if (dirty_ || rectChanged || info.grayscale != built_.grayscale || NeedsRebuild(info)) {
        mesh_.Clear();
        Populate(mesh_, info);
        built_ = info;
        dirty_ = false;
        ++meshRevision_;
    }
    return mesh_;
}

}  // namespace engine
