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
        AddLocalQuad(tex, toTarget_, corners, uv0, uv1, color, material);
    }
    // The same with corners in a node's local space and `localToTarget` from LocalToTarget: one
    // matrix product per node instead of two per corner.
    glm::mat4 LocalToTarget(const glm::mat4& localToWorld) const { return toTarget_ * localToWorld; }
    void AddLocalQuad(TextureId tex, const glm::mat4& localToTarget, const glm::vec3 corners[4], glm::vec2 uv0,
                      glm::vec2 uv1, const Color& color, const Material* material);
    // The vertices AddLocalQuad would add, without adding them (written even off target, so a
    // caller may move them later); false when the quad is off target.
    bool ProjectLocalQuad(TextureId tex, const glm::mat4& localToTarget, const glm::vec3 corners[4], glm::vec2 uv0,
                          glm::vec2 uv1, const Color& color, const Material* material, Vertex out[4]) const;
    // A quad from ProjectLocalQuad (kept from an earlier frame of the same projection).
    void AddProjectedQuad(TextureId tex, const Vertex v[4], const Material* material);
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

private:
    const Camera& camera_;
    DrawList& list_;
    glm::mat4 toTarget_;
    glm::vec2 size_;
    float ppu_;
    uint64_t projection_ = 0;  // 0: unnamed, nothing may be kept under it
};

class Renderer : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const MaterialRef& material() const { return material_; }
    void SetMaterial(MaterialRef m) {
        material_ = std::move(m);
        ++drawRevision_;
    }

    // Emits this renderer's quads.
    virtual void Draw(WorldDrawContext& ctx) const = 0;
    // The world point depth sorting uses.
    virtual glm::vec3 SortPoint() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    // Grows with every change of what this renderer draws other than its node's transform (its
    // material here; subclasses add their own settings), for caches of its vertices.
    uint64_t drawRevision() const { return drawRevision_; }
    void TouchDraw() { ++drawRevision_; }

private:
    int sortingOrder_ = 0;
    MaterialRef material_;
    uint64_t drawRevision_ = 0;
};

}  // namespace engine
