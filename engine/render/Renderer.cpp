/*
 * Maps world geometry to target pixels for one camera and ties each renderer to the service that
 * draws it. The context builds its matrix once, and quads then pass through a shared path that
 * projects the corners, drops what falls off target and writes vertices into the draw list. When a
 * record is set, the same path also copies the result there, so that the service can reuse it
 * without another Draw. Renderers register on enable and report changes through the service
 * pointer they hold.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/scene/Node.h"

namespace engine {

// With an 800x600 target, a full rect and orthographicSize 5, halfW is 6.67 and both scales are 60
// pixels per unit, so camera-space (1, 1) lands at (460, 240). The negative y scale turns y up
// into y down.
WorldDrawContext::WorldDrawContext(const Camera& camera, DrawList& list, glm::ivec2 targetSize)
    : camera_(camera), list_(list), size_(targetSize) {
    const glm::vec4 r = camera.rect;
    const float pw = size_.x * r.z, ph = size_.y * r.w;
    const float halfH = camera.orthographicSize, halfW = camera.orthographicSize * (ph > 0 ? pw / ph : 1.f);
    const float left = size_.x * r.x, bottom = size_.y * r.y;
    glm::mat4 m(1.f);
    m = glm::translate(m, glm::vec3(left + pw * 0.5f, size_.y - bottom - ph * 0.5f, 0.f));
    m = glm::scale(m, glm::vec3(pw / (2.f * halfW), -ph / (2.f * halfH), 1.f));
    toTarget_ = m * camera.worldToCameraMatrix();
    ppu_ = halfH > 0 ? ph / (2.f * halfH) : 1.f;
}

glm::vec2 WorldDrawContext::ToTarget(const glm::vec3& w) const { return glm::vec2(toTarget_ * glm::vec4(w, 1.f)); }

namespace {

// A quad's corners in target pixels; false when it lies entirely off the target.
bool TargetCorners(const glm::mat4& m, const glm::vec3 corners[4], glm::vec2 size, glm::vec2 p[4]) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        // x and y only: the target has no depth.
        const glm::vec3& c = corners[i];
        p[i] = glm::vec2(m[0]) * c.x + glm::vec2(m[1]) * c.y + glm::vec2(m[2]) * c.z + glm::vec2(m[3]);
        minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    }
    // Compares bounding boxes, so a rotated quad near a corner may pass without touching the
    // target; one that just meets an edge counts as on.
    return !(maxX < 0 || maxY < 0 || minX > size.x || minY > size.y);
}

void WriteQuad(TextureId tex, const glm::vec2 p[4], glm::vec2 uv0, glm::vec2 uv1, const Color& color,
               const Material* material, Vertex* v) {
    Color c = color;
    // Only untextured quads get their colour greyed here: pure red becomes 0.299 in all three
    // channels, with alpha kept.
    if (material && material->shader == Shader::GrayScale && tex == 0) {
        const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {g, g, g, c.a};
    }
    const Color32 c32 = ToColor32(c);
    const float u[4] = {uv0.x, uv1.x, uv1.x, uv0.x}, w[4] = {uv0.y, uv0.y, uv1.y, uv1.y};
    for (int i = 0; i < 4; ++i) {
        v[i].x = p[i].x;
        v[i].y = p[i].y;
        std::memcpy(&v[i].r, &c32, 4);  // r g b a, one store
        // Texture coordinates computed in floats overshoot 0..1 by an ulp; devices reject that.
        v[i].u = std::clamp(u[i], 0.f, 1.f);
        v[i].v = std::clamp(w[i], 0.f, 1.f);
    }
}

}  // namespace

// Must stay the same test as in TargetCorners, so that kept vertices are judged like freshly
// projected ones.
bool WorldDrawContext::OnTarget(const Vertex v[4]) const {
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    }
    return !(maxX < 0 || maxY < 0 || minX > size_.x || minY > size_.y);
}

void WorldDrawContext::AddTargetQuad(TextureId tex, const glm::mat4& m, const glm::vec3 corners[4], glm::vec2 uv0,
                                     glm::vec2 uv1, const Color& color, const Material* material, bool local) {
    glm::vec2 p[4];
    const bool on = TargetCorners(m, corners, size_, p);
    const bool onTop = material && material->drawOnTop;
    if (on) {
        Vertex* out = list_.AppendQuad(tex, DrawList::kNoClip, onTop);
        WriteQuad(tex, p, uv0, uv1, color, material, out);
        if (!record_) return;
        ++record_->quads;
        std::memcpy(record_->v, out, sizeof record_->v);
    } else {
        // An off-target quad that isn't local leaves the record untouched; a local one raises
        // localQuads but not quads.
        if (!record_ || !local) return;
        // Off target now, but the renderer service may move it on later: written all the same.
        WriteQuad(tex, p, uv0, uv1, color, material, record_->v);
    }
    record_->localQuads += local;
    record_->tex = tex;
    record_->onTop = onTop;
    record_->onTarget = on;
}

void WorldDrawContext::AddTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni,
                                    const Material* material) {
    // Not a quad the renderer service could keep.
    list_.AddTriangles(tex, v, n, idx, ni, DrawList::kNoClip, material && material->drawOnTop);
    if (record_) record_->other = true;
}

glm::vec3 Renderer::SortPoint() const { return node()->position(); }

void Renderer::OnEnable() { RenderService::Of(World::Current()).Register(this); }
void Renderer::OnDisable() {
    // Goes through the stored service rather than World::Current(), which may be a different world
    // by now.
    if (service_) service_->Unregister(this);
}

// Derived parts are already destroyed here, so Unregister must not rely on their overrides.
Renderer::~Renderer() {
    if (service_) service_->Unregister(this);
}

// Without a service there is no slot to mark, and slot_ would index nothing meaningful.
void Renderer::TouchDraw() const {
    if (service_) service_->RendererChanged(*this);
}

}  // namespace engine
