/*
 * Runs two coroutines side by side on each activation: one flies the node forward, the other hands
 * it back to the pool. The speed is drawn at activation, so a reused object gets a new one.
 */
#include "effects/MyParticle.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "pool/SimplePool.h"

namespace TalvexFramework {

void MyParticle::Awake() { m_particle = node()->GetComponentInChildren<engine::ParticleSystem>(true); }

void MyParticle::OnEnable() {
    const float speed = engine::Random::Default().Range(minSpeed, maxSpeed);
    StartCoroutine(ieMove(speed));
    StartCoroutine(ieDespawn(m_particle ? m_particle->main.startLifetime.constant() : 0.f));
}

engine::Routine MyParticle::ieMove(float speed) {
    // Ends the flight before the division below can see a zero speed; the despawn coroutine still
    // runs.
    if (speed <= 0.f) co_return;
    engine::Node* self = node();
    const glm::vec3 from = self->position();
    const glm::vec3 dir = self->forward();
    const float duration = kTravel / speed;
    float t = 0.f;
    while (t < duration) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
        // The position is computed from the start point, not accumulated, and the time is capped.
        // At speed 4 the flight lasts 2.5 s, so a frame landing at 2.6 s still ends exactly 10
        // units out.
        self->SetPosition(from + dir * (speed * std::min(t, duration)));
    }
}

void MyParticle::RegisterPrefabType() {
    engine::ComponentRegistry::Register<MyParticle>("MyParticle", [](MyParticle& p, engine::JsonView& v, engine::PrefabContext&) {
        v.Get("minSpeed", p.minSpeed);
        v.Get("maxSpeed", p.maxSpeed);
        if (p.maxSpeed < p.minSpeed) v.Fail("maxSpeed", "must not be below minSpeed");
    });
}

engine::Routine MyParticle::ieDespawn(float delay) {
    co_await engine::Seconds(delay);
    SimplePool::Despawn(node(), false);
}

}  // namespace TalvexFramework
