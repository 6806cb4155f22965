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
    // Clips set their tracks every frame, mostly to the value already there: only a change counts.
    void SetAnimatedColor(const glm::vec4& c) override {
        if (c == color_) return;
        color_ = c;
        TouchDraw();
    }
    void SetAnimatedSprite(const std::string& name) override {
        SpriteRef s = Sprites::LoadNamed(name);
        if (s == sprite_) return;
        sprite_ = std::move(s);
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
    // Everything Draw reads is a setting above, the node's transform, the projection or the device.
    bool KeepsItsQuad() const override { return true; }
    // Rasterises now the texture Draw will use at `pixelsPerUnit` target pixels per world unit,
    // with the node drawn at `worldScale` (<= 0: the node's own world scale).
    void Prepare(float pixelsPerUnit, float worldScale = 0.f) const;

private:
    SpriteTexture Texture(float pixelsPerUnit, float worldScale, bool prepare = false) const;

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
