// A whole texture in a UI box: a render target a camera draws into (a model shown in a screen),
// or any bitmap texture.
#pragma once
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    ENGINE_COMPONENT(RawImage)
    const TextureRef& texture() const { return texture_; }
    void SetTexture(TextureRef t);
    glm::vec4 uvRect() const { return uvRect_; }  // x, y, w, h in 0..1 (y from the top)
    void SetUvRect(glm::vec4 r);

protected:
    void Populate(UiMesh& mesh, const UiDrawInfo& info) const override;
    bool NeedsRebuild(const UiDrawInfo& info) const override;

private:
    TextureRef texture_;
    glm::vec4 uvRect_{0.f, 0.f, 1.f, 1.f};
    mutable TextureId builtTexture_ = 0;
};

}  // namespace engine
