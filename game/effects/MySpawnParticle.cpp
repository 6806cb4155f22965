/*
 * Spawns pooled objects from a single coroutine whose handle is kept in emission_. Play replaces a
 * running emission, while Stop and deactivation cancel it. isPlaying is raised by Play and cleared
 * either by the coroutine at its end or by Stop, since a cancelled coroutine never reaches its own
 * last line.
 */
#include "effects/MySpawnParticle.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "pool/SimplePool.h"

namespace TalvexFramework {

void MySpawnParticle::Awake() {
    trSpawnPoint = node()->GetChild(0);
    m_particle = node()->GetComponent<engine::ParticleSystem>();
}

void MySpawnParticle::RemapReferences(const engine::CloneMap& m) {
    particlePrefab = m.Remap(particlePrefab);
    trSpawnPoint = m.Remap(trSpawnPoint);
    m_particle = m.Remap(m_particle);
}

void MySpawnParticle::RegisterPrefabType() {
    engine::ComponentRegistry::Register<MySpawnParticle>(
        "MySpawnParticle", [](MySpawnParticle& s, engine::JsonView& v, engine::PrefabContext&) {
            std::string path;
            if (v.Get("particlePrefab", path)) {
                try {
                    s.particlePrefab = engine::Resources::LoadPrefab(path);
                } catch (const engine::PrefabError& e) {
                    // A prefab that cannot be loaded is reported as a fault of this JSON field, so
                    // the PrefabError does not leave the reader.
                    v.Fail("particlePrefab", e.what());
                }
            }
            v.Get("minEmision", s.minEmision);
            v.Get("maxEmision", s.maxEmision);
            v.Get("isLoop", s.isLoop);
        });
}

void MySpawnParticle::Play(float delaySpawn) {
    isPlaying = true;
    // Cancels the earlier emission first; otherwise two coroutines would spawn at once and share
    // isPlaying.
    emission_.Stop();
    emission_ = StartCoroutine(ieEmit(delaySpawn));
}

void MySpawnParticle::Stop() {
    emission_.Stop();
    isPlaying = false;
}

void MySpawnParticle::OnDisable() { Stop(); }

engine::Routine MySpawnParticle::ieEmit(float delaySpawn) {
    const int emision = engine::Random::Default().Range(minEmision, maxEmision);
    // A count of 0 has no interval of its own: nothing to emit unless a delay paces it.
    if (emision <= 0 && delaySpawn <= 0.f) {
        isPlaying = false;
        co_return;
    }
    // The check above guarantees a positive count whenever no delay is given, so the division is
    // valid. A count of 4 spawns every 0.25 s; with a delay of 0.5 the same 4 spawns take 2 s.
    const float interval = delaySpawn > 0.f ? delaySpawn : 1.f / static_cast<float>(emision);
    const float radius = m_particle ? m_particle->shape.radius : 0.f;
    for (int i = 0; isLoop || i < emision; ++i) {
        engine::Node* at = trSpawnPoint ? trSpawnPoint : node();
        if (trSpawnPoint) {
            const glm::vec2 p = engine::Random::Default().InsideUnitCircle() * radius;
            // The spawn point itself is moved, within its parent's local XY plane, so the world
            // position read for the spawn below already includes the offset.
            trSpawnPoint->SetLocalPosition({p.x, p.y, 0.f});
        }
        if (particlePrefab) {
            SimplePool::Spawn(particlePrefab, at->position(), at->rotation());
        } else if (!warnedNoPrefab_) {
            warnedNoPrefab_ = true;
            engine::LogWarning("MySpawnParticle on '" + node()->name() + "': no particlePrefab to spawn");
        }
        // The wait also follows the last spawn, so isPlaying stays true for one more interval
        // after it.
        co_await engine::Seconds(interval);
    }
    isPlaying = false;
}

}  // namespace TalvexFramework
