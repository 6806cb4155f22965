// Draws a subtree of the world (a character rig shown in a screen) into an offscreen texture, with a
// camera of its own, so a UI image (RawImage) can show it. Put it on the subtree's root: the camera
// it makes draws only the renderers under that node, and no other camera draws them, so the model
// can stand anywhere in the world without showing up in the scene behind the screens.
//
//   auto* view = anchor->AddComponent<engine::RenderModelTo2D>();
//   view->SetTextureSize(640, 800);
//   rawImage->SetTexture(view->texture());
//
// On a device without pixels (tests, simulations) the camera still submits its draw calls into the
// target, so what the texture would show can be checked there too.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

class RenderModelTo2D : public Component {
public:
    ENGINE_COMPONENT(RenderModelTo2D)

    // Half the height of the picture in world units, and where the camera stands relative to the
    // subtree's root (it looks along +z, like every camera).
    float orthographicSize = 2.f;
    glm::vec3 cameraOffset{0.f, 0.f, -10.f};
    Color backgroundColor = Colors::Clear;

    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

    // The texture the subtree is drawn into (made on first need; kept for the component's life).
    const RenderTextureRef& texture();
    // Whether the current device can give the texture. A device that cannot make render targets
    // answers false once and for all, and the camera is switched off, so the caller shows something
    // else instead (without a device there is nothing to draw and the answer is true).
    bool Ready();
    // The texture's size in pixels (default 512 x 512).
    void SetTextureSize(int width, int height);
    // Moves and sizes the view after a change of the fields above.
    void ApplyView();
    Camera* camera() const { return camera_; }

private:
    void EnsureCamera();

    glm::ivec2 size_{512, 512};
    RenderTextureRef texture_;
    Camera* camera_ = nullptr;
    bool failed_ = false;
};

}  // namespace engine
