#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

glm::vec2 SpriteRenderer::size() const {
    if (drawMode_ == SpriteDrawMode::Sliced || !sprite_) return size_;
    return sprite_->worldSize();
}

namespace {
glm::vec3 OnPlane(SpritePlane plane, float u, float v) {
    // ZY: the sprite's x runs along local z, so a part can stretch along a model's depth axis.
    return plane == SpritePlane::XY ? glm::vec3(u, v, 0.f) : glm::vec3(0.f, v, u);
}
}  // namespace

void SpriteRenderer::LocalCorners(glm::vec3 out[4]) const {
    const glm::vec2 s = size();
    const glm::vec2 pivot = sprite_ ? sprite_->pivot() : glm::vec2(0.5f);
    const float l = -pivot.x * s.x, b = -pivot.y * s.y, r = l + s.x, t = b + s.y;
    out[0] = OnPlane(plane_, l, t);
    out[1] = OnPlane(plane_, r, t);
    out[2] = OnPlane(plane_, r, b);
    out[3] = OnPlane(plane_, l, b);
}

SpriteTexture SpriteRenderer::Texture(float pixelsPerUnit, float worldScale, bool prepare) const {
    if (worldScale <= 0.f) {
        // The node's scale only changes with its transform (a copy of this renderer on another
        // node works it out afresh).
        const Node* n = node();
        const uint64_t version = n->transformVersion();
        if (version != scaleVersion_ || n != scaleNode_) {
            const glm::vec3 ls = n->lossyScale();
            worldScale_ = std::max(std::abs(ls.x), std::abs(ls.y));
            scaleVersion_ = version;
            scaleNode_ = n;
        }
        worldScale = worldScale_;
    }
    const float pixelScale = pixelsPerUnit * worldScale / sprite_->pixelsPerUnit();
    const Material* mat = material().get();
    const bool gray = mat && mat->shader == Shader::GrayScale;
    const RenderDevice* d = RenderDevice::Current();
    const uint64_t generation = d ? d->generation() : 0;
    if (last_.sprite != sprite_.get() || last_.pixelScale != pixelScale || last_.gray != gray ||
        last_.generation != generation || (prepare && last_.texture.standIn)) {
        const SpriteTexture t = sprite_->Resolve(pixelScale, gray, SpriteAtlas::Group::World, prepare);
        // A stand-in is not kept: the next draw asks again, and gets the sprite's own in time.
        last_ = {t.standIn ? nullptr : sprite_.get(), pixelScale, gray, generation, t};
    }
    return last_.texture;
}

void SpriteRenderer::Prepare(float pixelsPerUnit, float worldScale) const {
    if (sprite_) Texture(pixelsPerUnit, worldScale, true);
}

void SpriteRenderer::Draw(WorldDrawContext& ctx) const {
    if (!sprite_ || color_.a <= 0.f) return;
    const Node* n = node();
    const Material* mat = material().get();
    const SpriteTexture tex = Texture(ctx.pixelsPerUnit(), 0.f);
    if (tex.standIn) TouchDraw();  // drawn again next frame, not kept by the renderer service
    glm::vec2 uv0 = tex.uv0, uv1 = tex.uv1;
    if (flipX_) std::swap(uv0.x, uv1.x);
    if (flipY_) std::swap(uv0.y, uv1.y);

    if (drawMode_ == SpriteDrawMode::Simple || !sprite_->hasBorder()) {
        glm::vec3 c[4];
        LocalCorners(c);
        ctx.AddLocalQuad(tex.id, ctx.LocalToTarget(n->localToWorldMatrix()), c, uv0, uv1, color_, mat);
        return;
    }
    const glm::mat4 m = ctx.LocalToTarget(n->localToWorldMatrix());
    // Nine slices: borders keep their world size (sprite pixels / pixels per unit).
    const glm::vec2 s = size_;
    const glm::vec2 pivot = sprite_->pivot();
    const glm::vec4 bpx = sprite_->border();  // l, b, r, t
    const float ppu = sprite_->pixelsPerUnit();
    float bl = bpx.x / ppu, bb = bpx.y / ppu, br = bpx.z / ppu, bt = bpx.w / ppu;
    const float shrinkX = (bl + br) > s.x ? s.x / (bl + br) : 1.f, shrinkY = (bb + bt) > s.y ? s.y / (bb + bt) : 1.f;
    bl *= shrinkX, br *= shrinkX, bb *= shrinkY, bt *= shrinkY;
    const float x[4] = {-pivot.x * s.x, -pivot.x * s.x + bl, -pivot.x * s.x + s.x - br, -pivot.x * s.x + s.x};
    const float y[4] = {-pivot.y * s.y, -pivot.y * s.y + bb, -pivot.y * s.y + s.y - bt, -pivot.y * s.y + s.y};
    const glm::vec2 sz = sprite_->size();
    const glm::vec2 du = (tex.uv1 - tex.uv0) / sz;
    float u[4] = {tex.uv0.x, tex.uv0.x + bpx.x * du.x, tex.uv1.x - bpx.z * du.x, tex.uv1.x};
    float v[4] = {tex.uv1.y, tex.uv1.y - bpx.y * du.y, tex.uv0.y + bpx.w * du.y, tex.uv0.y};  // bottom up
    // Borders that meet leave no centre to stretch: keep one texel.
    if (u[2] - u[1] < 2.f * tex.texel.x) u[1] = 0.5f * (u[1] + u[2]) - tex.texel.x, u[2] = u[1] + 2.f * tex.texel.x;
    if (v[1] - v[2] < 2.f * tex.texel.y) v[2] = 0.5f * (v[1] + v[2]) - tex.texel.y, v[1] = v[2] + 2.f * tex.texel.y;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (x[i + 1] <= x[i] || y[j + 1] <= y[j]) continue;
            const glm::vec3 c[4] = {OnPlane(plane_, x[i], y[j + 1]), OnPlane(plane_, x[i + 1], y[j + 1]),
                                    OnPlane(plane_, x[i + 1], y[j]), OnPlane(plane_, x[i], y[j])};
            ctx.AddLocalQuad(tex.id, m, c, {u[i], v[j + 1]}, {u[i + 1], v[j]}, color_, mat);
        }
}

}  // namespace engine
