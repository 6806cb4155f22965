/*
 * Turns the particle list of the system on the same node into camera-facing quads. Draw picks the
 * sprite through SpriteFor, which caches it by name, resolves one texture for the whole system and
 * then adds a quad per visible particle. It only reads the simulation's state.
 */
#include "engine/particles/render/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// A white disc with a soft rim, made once.
SpriteRef RoundDot() {
    static const SpriteRef dot = [] {
        constexpr int kSize = 32;
        Bitmap b(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2.f - 1.f, dy = (y + 0.5f) / kSize * 2.f - 1.f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Opaque out to 0.65 of the radius, then fading to nothing at the rim: at 0.825
                // the alpha is 0.175 / 0.35 = 0.5.
                const float a = std::clamp((1.f - d) / 0.35f, 0.f, 1.f);
                uint8_t* p = b.At(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255.f);
            }
        return SpriteRef(Sprite::FromBitmap(std::move(b), "particle-dot"));
    }();
    return dot;
}

}  // namespace

const Sprite* ParticleSystemRenderer::SpriteFor(const ParticleSystem& ps) const {
    // resolved_ is set even if loading fails, so a missing sprite is tried and warned about once,
    // not on each draw, until the name changes.
    if (!resolved_ || spriteName_ != ps.look.sprite) {
        resolved_ = true;
        spriteName_ = ps.look.sprite;
        sprite_ = nullptr;
        if (!spriteName_.empty()) {
            try {
                sprite_ = Sprites::Load(spriteName_);
            } catch (const std::exception& e) {
                LogWarning(std::string("Particles on '") + node()->name() + "': " + e.what());
            }
        }
        if (!sprite_) sprite_ = RoundDot();
    }
    return sprite_.get();
}

void ParticleSystemRenderer::Draw(WorldDrawContext& ctx) const {
    const ParticleSystem* ps = node()->GetComponent<ParticleSystem>();
    // The emptiness check also protects max_element below, whose result is dereferenced.
    if (!ps || ps->particles().empty()) return;
    const Sprite* sprite = SpriteFor(*ps);
    // Quads face the camera: its right and up axes in the world.
    const glm::mat4 camToWorld = ctx.camera().cameraToWorldMatrix();
    const glm::vec3 right = glm::normalize(glm::vec3(camToWorld[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(camToWorld[1]));
    const float maxSize = std::max_element(ps->particles().begin(), ps->particles().end(),
                                           [](const Particle& a, const Particle& b) { return a.size < b.size; })
                              ->size;
    // The largest particle sets the texture scale for them all: 100 pixels per unit, size 0.5 and
    // a sprite width of 64 give about 0.78. The floors avoid a zero scale and a division by zero.
    const float pixelScale = ctx.pixelsPerUnit() * std::max(maxSize, 0.01f) / std::max(sprite->size().x, 1.f);
    const SpriteTexture tex = sprite->Resolve(pixelScale);
    const Material* mat = material().get();
    for (const Particle& p : ps->particles()) {
        if (p.color.a <= 0.f || p.size <= 0.f) continue;
        const glm::vec3 c = ps->WorldPosition(p);
        const float h = p.size * 0.5f;
        const float a = p.rotation * 0.017453292f;
        // Turns the camera axes by the particle's rotation; at 90 degrees, r points along up and u
        // along minus right.
        const glm::vec3 r = (right * std::cos(a) + up * std::sin(a)) * h;
        const glm::vec3 u = (up * std::cos(a) - right * std::sin(a)) * h;
        const glm::vec3 corners[4] = {c - r + u, c + r + u, c + r - u, c - r - u};
        ctx.AddQuad(tex.id, corners, tex.uv0, tex.uv1, p.color, mat);
    }
}

}  // namespace engine
