/*
 * Ties a camera on a child node to an offscreen texture. EnsureCamera makes whatever is missing
 * and binds the two again on each call; Awake, texture() and Ready() all go through it, so the
 * last two also work before Awake.
 */
#include "engine/render/RenderModelTo2D.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr const char* kCameraNodeName = "renderModelCamera";
}

void RenderModelTo2D::Awake() { EnsureCamera(); }

void RenderModelTo2D::RemapReferences(const CloneMap& map) {
    camera_ = map.Remap(camera_);
    // A copy draws into a texture of its own, never into the original's.
    texture_.reset();
}

void RenderModelTo2D::EnsureCamera() {
    if (!texture_) texture_ = std::make_shared<RenderTexture>(size_.x, size_.y);
    if (!camera_) {
        // An existing child of that name is reused, so a second camera node is not added beside
        // it.
        Node* n = node()->Find(kCameraNodeName);
        if (!n) n = Node::Create(kCameraNodeName, node());
        camera_ = n->GetComponent<Camera>();
        if (!camera_) camera_ = n->AddComponent<Camera>();
    }
    camera_->targetTexture = texture_;
    // Limits the camera to this subtree; together with the target texture it also makes
    // RenderFrame keep the subtree out of other cameras' pictures.
    camera_->renderRoot = node();
    ApplyView();
}

const RenderTextureRef& RenderModelTo2D::texture() {
    EnsureCamera();
    return texture_;
}

bool RenderModelTo2D::Ready() {
    EnsureCamera();
    if (failed_) return false;
    if (!RenderDevice::Current()) return true;
    try {
        return texture_->id() != 0;
    } catch (const std::exception& e) {
        // Asked again every frame, the target would fail every frame: the view stays dark instead.
        failed_ = true;
        camera_->SetEnabled(false);
        LogError(std::string("no offscreen picture of '") + node()->name() + "': " + e.what());
        return false;
    }
}

void RenderModelTo2D::SetTextureSize(int width, int height) {
    // The size is kept even before a texture exists, for EnsureCamera to use. Sides below 1 are
    // raised: 0 x 300 becomes 1 x 300.
    size_ = {width < 1 ? 1 : width, height < 1 ? 1 : height};
    if (texture_) texture_->Resize(size_.x, size_.y);
}

void RenderModelTo2D::ApplyView() {
    if (!camera_) return;
    camera_->orthographicSize = orthographicSize;
    camera_->backgroundColor = backgroundColor;
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->node()->SetLocalPosition(cameraOffset);
    camera_->node()->SetLocalEulerAngles(glm::vec3(0.f));
}

}  // namespace engine
