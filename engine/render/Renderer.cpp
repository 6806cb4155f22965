#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/scene/Node.h"

namespace engine {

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

void WorldDrawContext::AddLocalQuad(TextureId tex, const glm::mat4& m, const glm::vec3 corners[4], glm::vec2 uv0,
                                    glm::vec2 uv1, const Color& color, const Material* material) {
    glm::vec2 p[4];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        // x and y only: the target has no depth.
        const glm::vec3& c = corners[i];
        p[i] = glm::vec2(m[0]) * c.x + glm::vec2(m[1]) * c.y + glm::vec2(m[2]) * c.z + glm::vec2(m[3]);
        minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    }
    if (maxX < 0 || maxY < 0 || minX > size_.x || minY > size_.y) return;
    Color c = color;
    if (material && material->shader == Shader::GrayScale && tex == 0) {
        const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {g, g, g, c.a};
    }
    const Color32 c32 = ToColor32(c);
    const glm::vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i].x, p[i].y, c32.r, c32.g, c32.b, c32.a, uv[i].x, uv[i].y};
    list_.AddQuad(tex, v, DrawList::kNoClip, material && material->drawOnTop);
}

void WorldDrawContext::AddTriangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni,
                                    const Material* material) {
    list_.AddTriangles(tex, v, n, idx, ni, DrawList::kNoClip, material && material->drawOnTop);
}

glm::vec3 Renderer::SortPoint() const { return node()->position(); }

void Renderer::OnEnable() { RenderService::Of(World::Current()).Register(this); }
void Renderer::OnDisable() { RenderService::Of(World::Current()).Unregister(this); }

}  // namespace engine
