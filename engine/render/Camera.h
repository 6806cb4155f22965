// An orthographic camera with a real pose: its node's position and rotation (Euler degrees as the
// scene flow sets them) and its orthographic size (half the view height in world units). It looks
// along its node's +z. Screen points are pixels from the bottom-left of the screen, y up, with z the
// distance in front of the camera; viewport points are 0..1.
#pragma once
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    float orthographicSize = 5.f;
    float nearClipPlane = -1000.f;  // orthographic: things slightly behind the camera plane still draw
    float farClipPlane = 1000.f;
    float depth = 0.f;              // cameras draw in increasing depth
    uint32_t cullingMask = 0xffffffffu;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    glm::vec4 rect{0.f, 0.f, 1.f, 1.f};  // viewport x, y, w, h in 0..1 of the target
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen
    // Set on a camera drawing into a texture: it draws only the renderers under this node, and no
    // other camera draws them (a model shown in a screen, RenderModelTo2D).
    const Node* renderRoot = nullptr;

    // The first enabled camera drawing to the screen (lowest depth), or the one set as main.
    static Camera* main();
    static void SetMain(Camera* camera);
    static std::vector<Camera*> allCameras();  // enabled cameras in drawing order

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;  // camera space: x right, y up, z forward
    glm::mat4 cameraToWorldMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override { renderRoot = map.Remap(renderRoot); }

private:
    glm::vec2 TargetSize() const;
};

}  // namespace engine
