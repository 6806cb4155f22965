// A pooled particle effect that flies off when it appears: each activation moves it 10 units along
// its forward direction at a random speed in [minSpeed, maxSpeed], and returns it to the pool once
// its emitter's start lifetime has passed (game time). Deactivation stops both.
#pragma once
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace TalvexFramework {

class MyParticle : public engine::Component {
public:
    ENGINE_COMPONENT(MyParticle)

    float minSpeed = 1.f;
    float maxSpeed = 1.f;
    engine::ParticleSystem* m_particle = nullptr;  // found among its children on creation

    void Awake() override;
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& m) override { m_particle = m.Remap(m_particle); }

    static constexpr float kTravel = 10.f;
    // Prefab type "MyParticle": { "type": "MyParticle", "minSpeed": 2, "maxSpeed": 4 }.
    static void RegisterPrefabType();

private:
    engine::Routine ieMove(float speed);
    engine::Routine ieDespawn(float delay);
};

}  // namespace TalvexFramework
