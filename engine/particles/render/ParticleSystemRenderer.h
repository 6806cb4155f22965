// Draws the particles of the ParticleSystem on its node through the renderer's quad path: one
// camera-facing quad per particle, sized by the particle, tinted by its colour, with the system's
// sprite (a soft round dot when it names none or the sprite is missing).
#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
public:
    ENGINE_COMPONENT(ParticleSystemRenderer)
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer& o) : Renderer(o) {}  // sprite re-resolved on draw

    void Draw(WorldDrawContext& ctx) const override;

private:
    const Sprite* SpriteFor(const ParticleSystem& ps) const;
    mutable SpriteRef sprite_;
    mutable std::string spriteName_;
    mutable bool resolved_ = false;
};

}  // namespace engine
