// Base of everything drawn in the world through cameras (sprites, world text, particles): a
// sorting order, a material, and a Draw that emits quads through the camera's draw context.
// World draw order is by depth from the camera (farther first), then sorting order.
#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class RenderService;
class Sprite;

// What a renderer draws with while one camera renders.
class WorldDrawContext {
public:
    WorldDrawContext(const Camera& camera, DrawList& list, glm::ivec2 targetSize);
    const Camera& camera() const { return camera_; }
    // World point -> target pixels (origin top-left, y down).
    glm::vec2 ToTarget(const glm::vec3& world) const;
    // Target pixels per world unit.
    float pixelsPerUnit() const { return ppu_; }

    // A quad given by its world corners: top-left, top-right, bottom-right, bottom-left, with the
    // texture rectangle uv0 (top-left) .. uv1 (bottom-right). Quads entirely off target are dropped.
    void AddQuad(TextureId tex, const glm::vec3 corners[4], glm::vec2 uv0, glm::vec2 uv1, const Color& color,
                 const Material* material) {
        AddTargetQuad(tex, toTarget_, corners, uv0, uv1, color, material, false);
    }
    // The same with corners in a node's local space and `localToTarget` from LocalToTarget: one
    // matrix product per node instead of two per corner.
    glm::mat4 LocalToTarget(const glm::mat4& localToWorld) const { return toTarget_ * localToWorld; }
    void AddLocalQuad(TextureId tex, const glm::mat4& localToTarget, const glm::vec3 corners[4], glm::vec2 uv0,
                      glm::vec2 uv1, const Color& color, const Material* material) {
        AddTargetQuad(tex, localToTarget, corners, uv0, uv1, color, material, true);
    }
    // Names this context's projection (target matrix, target size, pixels per unit): equal ids
    // project alike, so vertices kept under one id can be drawn again while it lasts. A camera keeps
    // its id from frame to frame until any of those changes.
    uint64_t projection() const { return projection_; }
    void SetProjection(uint64_t id) { projection_ = id; }
    const glm::mat4& toTarget() const { return toTarget_; }
    glm::vec2 targetSize() const { return size_; }
    // Whether a quad of target vertices touches the target.
    bool OnTarget(const Vertex v[4]) const;
    // Triangles already in target pixels.
    void AddTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni, const Material* material);
    DrawList& list() { return list_; }

    // What one renderer's Draw made, for the renderer service to keep (Renderer::KeepsItsQuad).
    struct Emitted {
        int quads = 0;        // quads added to the list
        int localQuads = 0;   // quads made by AddLocalQuad, on target or not
        bool other = false;   // triangles that are not one quad
        TextureId tex = 0;    // the last quad made: its texture, layer, corners, and whether it
        bool onTop = false;   // was on target (and so added)
        bool onTarget = false;
        Vertex v[4];
    };
    // Notes what is made from now on into `e` (null: stops).
    void Record(Emitted* e) { record_ = e; }

private:
    void AddTargetQuad(TextureId tex, const glm::mat4& toTarget, const glm::vec3 corners[4], glm::vec2 uv0,
                       glm::vec2 uv1, const Color& color, const Material* material, bool local);
    const Camera& camera_;
    DrawList& list_;
    glm::mat4 toTarget_;
    glm::vec2 size_;
    float ppu_;
    uint64_t projection_ = 0;  // 0: unnamed, nothing may be kept under it
    Emitted* record_ = nullptr;
};

class Renderer : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        if (order == sortingOrder_) return;
        sortingOrder_ = order;
        TouchDraw();
    }
    const MaterialRef& material() const { return material_; }
    void SetMaterial(MaterialRef m) {
        material_ = std::move(m);
        TouchDraw();
    }

    // Emits this renderer's quads.
    virtual void Draw(WorldDrawContext& ctx) const = 0;
    // The world point depth sorting uses: its node's position (the renderer service keeps it while
    // the node does not move).
    glm::vec3 SortPoint() const;
    // True when what Draw emits follows only from this renderer's settings (every setter calls
    // TouchDraw), its node's world transform, the camera's projection and the device, and a quad
    // it makes with AddLocalQuad is fixed to its node (a move of the node moves it alike): the
    // renderer service then keeps a single quad it drew and draws it again, or moves it with the
    // node, without calling Draw, until something else changes. Renderers that change by
    // themselves (particles, world texts) leave it false.
    virtual bool KeepsItsQuad() const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

protected:
    Renderer() = default;
    // A copy is not registered anywhere yet.
    Renderer(const Renderer& o) : Component(o), sortingOrder_(o.sortingOrder_), material_(o.material_) {}
    // Tells the renderer service to look at this renderer again (its sort keys and kept quad):
    // every change of what it draws other than its node's transform calls it (its material and
    // sorting order here; subclasses add their own settings), and so does a draw not to be kept.
    void TouchDraw() const;

private:
    friend class RenderService;

    int sortingOrder_ = 0;
    MaterialRef material_;
    // Where the renderer service keeps this renderer while it is registered.
    RenderService* service_ = nullptr;
    uint32_t slot_ = 0;
};

}  // namespace engine
