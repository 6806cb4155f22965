// A sprite drawn in the world: a quad in its node's local XY plane (or ZY, for parts that must
// stretch along local z, like a health bar seen on a turned model), tinted, flipped, optionally
// nine-sliced to a size, ordered by depth then sorting order.
#pragma once
#include <glm/vec2.hpp>

#include "engine/anim/IAnimatable.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpritePlane { XY, ZY };
enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer, public IAnimatable {
public:
    ENGINE_COMPONENT(SpriteRenderer)

    // Driven by animation clips: colour and sprite tracks.
    glm::vec4 GetAnimatedColor() const override { return color_; }
    void SetAnimatedColor(const glm::vec4& c) override {
        color_ = c;
        TouchDraw();
    }
    void SetAnimatedSprite(const std::string& name) override {
        sprite_ = Sprites::LoadNamed(name);
        TouchDraw();
    }

    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef s) {
        sprite_ = std::move(s);
        TouchDraw();
    }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) {
        color_ = c;
        TouchDraw();
    }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlipX(bool f) {
        flipX_ = f;
        TouchDraw();
    }
    void SetFlipY(bool f) {
        flipY_ = f;
        TouchDraw();
    }
    SpritePlane plane() const { return plane_; }
    void SetPlane(SpritePlane p) {
        plane_ = p;
        TouchDraw();
    }
    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode m) {
        drawMode_ = m;
        TouchDraw();
    }
    glm::vec2 size() const;  // world units: the sprite's own size, or the sliced size
    void SetSize(glm::vec2 s) {
        size_ = s;
        TouchDraw();
    }

    // The quad's local corners (before the node's transform): top-left, top-right, bottom-right,
    // bottom-left.
    void LocalCorners(glm::vec3 out[4]) const;
    void Draw(WorldDrawContext& ctx) const override;
    // Rasterises now the texture Draw will use at `pixelsPerUnit` target pixels per world unit,
    // with the node drawn at `worldScale` (<= 0: the node's own world scale).
    void Prepare(float pixelsPerUnit, float worldScale = 0.f) const;

private:
    SpriteTexture Texture(float pixelsPerUnit, float worldScale) const;

    // The texture of the last draw: a sprite drawn at the same scale on the same device draws from
    // the same raster, so most frames skip the raster lookup.
    struct Resolved {
        const Sprite* sprite = nullptr;
        float pixelScale = -1.f;
        bool gray = false;
        uint64_t generation = 0;
        SpriteTexture texture;
    };
    mutable Resolved last_;
    // The target vertices of the last simple (one-quad) draw and what they were made from: a sprite
    // that did not move or change under the same projection on the same device draws them again,
    // with the same texture. Everything that shapes the quad or picks its texture is in the key: the
    // node and its transform version (position, world scale), the projection (pixels per unit), this
    // renderer's draw revision (every setter above bumps it: sprite, colour, flips, plane, size,
    // material) and the device's generation.
    struct QuadKey {
        const Node* node = nullptr;
        uint64_t transform = 0, projection = 0, revision = ~0ull, device = 0;
        bool operator==(const QuadKey&) const = default;
    };
    mutable QuadKey quadKey_;
    mutable bool quadVisible_ = false;
    mutable TextureId quadTexture_ = 0;
    mutable Vertex quad_[4]{};
    // Where the kept quad was projected from: the node's world rotation and scale (the matrix's
    // first three columns), its world position, and the quad's target positions then. A node that
    // has only moved since (a scrolling strip, a part carried along) draws the quad moved by the
    // same amount on the target, from these positions, so moves never add up rounding errors.
    mutable glm::vec3 quadLinear_[3]{};
    mutable glm::vec3 quadOrigin_{0.f};
    mutable glm::vec2 quadBase_[4]{};
    // The node's planar world scale at a transform version.
    mutable const Node* scaleNode_ = nullptr;
    mutable uint64_t scaleVersion_ = 0;
    mutable float worldScale_ = 1.f;

    SpriteRef sprite_;
    Color color_{1.f};
    bool flipX_ = false, flipY_ = false;
    SpritePlane plane_ = SpritePlane::XY;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    glm::vec2 size_{1.f};
};

}  // namespace engine
