/*
 * Converts points between world, viewport and screen space for an orthographic camera, and
 * registers the camera with the current world's RenderService while it is enabled. World to screen
 * goes through camera space and then the 0..1 viewport; the way back runs the same steps inverted.
 * Sizes come from the target texture, or from the screen when there is none, scaled by the
 * viewport rect.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    return RenderService::Of(World::Current()).mainCamera();
}

void Camera::SetMain(Camera* camera) { RenderService::Of(World::Current()).SetMainCamera(camera); }

std::vector<Camera*> Camera::allCameras() {
    if (!World::HasCurrent()) return {};
    return RenderService::Of(World::Current()).cameras();
}

void Camera::OnEnable() { RenderService::Of(World::Current()).RegisterCamera(this); }
void Camera::OnDisable() { RenderService::Of(World::Current()).UnregisterCamera(this); }

glm::vec2 Camera::TargetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    return glm::vec2(Screen::size());
}

// Rounded to nearest: half of a 1281 pixel target is 640.5, which becomes 641.
int Camera::pixelWidth() const { return static_cast<int>(TargetSize().x * rect.z + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(TargetSize().y * rect.w + 0.5f); }

float Camera::aspect() const {
    const glm::vec2 t = TargetSize();
    const float h = t.y * rect.w;
    return h > 0.f ? t.x * rect.z / h : 1.f;
}

// Only position and rotation are applied, so the node's own scale does not change the size of the
// view.
glm::mat4 Camera::cameraToWorldMatrix() const {
    const Node* n = node();
    glm::mat4 m = glm::translate(glm::mat4(1.f), n->position());
    return m * glm::mat4_cast(n->rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

// With orthographicSize 5 and aspect 2 the view is 20 units wide, so camera-space x = 5 gives 5 /
// 20 + 0.5 = 0.75; z stays a distance in world units.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.f));
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x / (2.f * halfW) + 0.5f, c.y / (2.f * halfH) + 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    const glm::vec3 c((v.x - 0.5f) * 2.f * halfW, (v.y - 0.5f) * 2.f * halfH, v.z);
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(c, 1.f));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    const glm::vec2 t = TargetSize();
    return {t.x * rect.x + v.x * t.x * rect.z, t.y * rect.y + v.y * t.y * rect.w, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const glm::vec2 t = TargetSize();
    const float w = t.x * rect.z, h = t.y * rect.w;
    // A viewport of no size has no inverse, so 0 is returned in place of a division by zero.
    return {w > 0 ? (s.x - t.x * rect.x) / w : 0.f, h > 0 ? (s.y - t.y * rect.y) / h : 0.f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
