// Emits pooled particle objects: Play(delaySpawn) draws a count in [minEmision, maxEmision) and
// spawns particlePrefab from the pool that many times (or until stopped, with isLoop) at a random
// point of its emitter's shape radius around its first child, one every 1 / count seconds (or every
// delaySpawn seconds when that is positive), in game time.
#pragma once
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

namespace TalvexFramework {

class MySpawnParticle : public engine::Component {
public:
    ENGINE_COMPONENT(MySpawnParticle)

    const engine::Node* particlePrefab = nullptr;
    int minEmision = 1;
    int maxEmision = 2;
    bool isLoop = false;
    engine::Node* trSpawnPoint = nullptr;          // its first child, found on creation
    engine::ParticleSystem* m_particle = nullptr;  // its own emitter
    bool isPlaying = false;

    void Play(float delaySpawn);
    void Stop();

    // Prefab type "MySpawnParticle": { "type": "MySpawnParticle", "particlePrefab": "Effects/spark",
    // "minEmision": 3, "maxEmision": 6, "isLoop": false } (the template is a prefab path).
    static void RegisterPrefabType();

    void Awake() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& m) override;

private:
    engine::Routine ieEmit(float delaySpawn);
    engine::RoutineHandle emission_;
    bool warnedNoPrefab_ = false;
};

}  // namespace TalvexFramework
