/*
 * Draws one texture over the whole box as a single rectangle, rebuilt when the texture's id
 * differs from the one last built with.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::SetTexture(TextureRef t) {
    texture_ = std::move(t);
    SetVerticesDirty();
}

void RawImage::SetUvRect(glm::vec4 r) {
    uvRect_ = r;
    SetVerticesDirty();
}

bool RawImage::NeedsRebuild(const UiDrawInfo&) const { return (texture_ ? texture_->id() : 0) != builtTexture_; }

void RawImage::Populate(UiMesh& mesh, const UiDrawInfo& info) const {
    builtTexture_ = texture_ ? texture_->id() : 0;
    mesh.BeginPart(builtTexture_);
    // Turns origin and size into two corners.
    mesh.AddRect(info.rect.min(), info.rect.max(), {uvRect_.x, uvRect_.y}, {uvRect_.x + uvRect_.z, uvRect_.y + uvRect_.w});
}

}  // namespace engine
