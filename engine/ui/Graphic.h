// Base of every drawn UI element (Image, RawImage, Text): colour, material, whether pointer ray
// casts hit it (raycastTarget), and a mesh in the element's local units that the canvas pass
// transforms to the screen. A separate tint (set by buttons' pressed feedback) multiplies the colour.
#pragma once
#include "engine/ui/UiKinds.h"
#include "engine/anim/IAnimatable.h"
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// A mesh in local units: parts of triangles sharing one texture.
struct UiMesh {
    // Vertex colours are multiplied by the graphic's colour when drawn (so colour changes and
    // fades need no rebuild); kAlphaOnly vertices (outlines, shadows) take only its alpha.
    enum Mode : uint8_t { kFullColor, kAlphaOnly };
    struct V {
        glm::vec2 pos;
        glm::vec2 uv;
        Color32 color;
        Mode mode;
    };
    struct Part {
        TextureId texture;
        uint32_t v0, vn, i0, in;
    };
    std::vector<V> verts;
    std::vector<int> indices;  // relative to the part's first vertex
    std::vector<Part> parts;

    void Clear() { verts.clear(), indices.clear(), parts.clear(); }
    void BeginPart(TextureId tex);
    // Corners bottom-left, top-right; uv0 top-left, uv1 bottom-right of the texture rectangle.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, Color32 c = {}, Mode m = kFullColor);
    void AddVert(glm::vec2 pos, glm::vec2 uv, Color32 c = {}, Mode m = kFullColor);
    void AddTriangle(int a, int b, int c);  // vertex indices within the current part
    int partVertexCount() const;
    // Area covered (local units squared), for tests of fills.
    float Area() const;
};

struct UiDrawInfo {
    float pixelScale = 1.f;  // screen pixels per local unit
    bool grayscale = false;
    Rect rect;               // the element's box (filled in by Mesh)
};

class Graphic : public Component, public IAnimatable {
public:
    // Driven by animation clips: colour tracks; sprite tracks where the graphic has a sprite.
    glm::vec4 GetAnimatedColor() const override { return color_; }
    void SetAnimatedColor(const glm::vec4& c) override { SetColor(c); }
    void SetAnimatedSprite(const std::string& /*name*/) override {}
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    void SetAlpha(float a);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    const MaterialRef& material() const { return material_; }
    void SetMaterial(MaterialRef m);
    const Color& tint() const { return tint_; }
    void SetTint(const Color& t);

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // nearest canvas above (or on) this node

    // The mesh for drawing at `info.pixelScale`; rebuilt when something changed.
    const UiMesh& Mesh(const UiDrawInfo& info) const;
    void SetVerticesDirty() { dirty_ = true; }
    // Makes what drawing at `info` will need (an image's raster, a text's glyphs) without building
    // the mesh, so that a screen prepared before it is first shown draws without rasterising.
    virtual void Prepare(const UiDrawInfo& /*info*/) const {}
    // Whether a point (local units) counts as a hit; the box test is done by the caller.
    virtual bool IsRaycastLocationValid(glm::vec2 /*local*/) const { return true; }
    // Text lands on whole pixels so glyphs stay crisp.
    virtual bool pixelSnap() const { return false; }
    // Colour and tint combined, as vertices are multiplied by.
    Color drawColor() const { return color_ * tint_; }
    // How many times the mesh was rebuilt: drawing reuses its screen vertices while this, the
    // node's matrix, the colour and the screen height stay the same.
    uint64_t meshRevision() const { return meshRevision_; }

    // The screen vertices of the last draw, kept by the UI's drawing pass (UiService::Draw).
    struct DrawCache {
        uint64_t revision = ~0ull;
        glm::mat4 matrix{0.f};
        Color color{-1.f};
        float screenHeight = -1.f;
        std::vector<Vertex> verts;  // in the mesh's vertex order
    };
    DrawCache& drawCache() const { return drawCache_; }

    void Awake() override;

protected:
    Graphic() { SetKindTag(kUiGraphic); }
    Graphic(const Graphic& o);
    virtual void Populate(UiMesh& mesh, const UiDrawInfo& info) const = 0;
    // Extra condition to rebuild (an SVG's raster step, an atlas generation).
    virtual bool NeedsRebuild(const UiDrawInfo& info) const;

private:
    Color color_{1.f};
    Color tint_{1.f};
    bool raycastTarget_ = true;
    MaterialRef material_;
    mutable UiMesh mesh_;
    mutable bool dirty_ = true;
    mutable UiDrawInfo built_{};
    mutable uint64_t meshRevision_ = 0;
    mutable DrawCache drawCache_;
};

}  // namespace engine
