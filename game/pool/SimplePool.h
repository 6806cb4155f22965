// The one object pool of the game: characters, projectiles, effects, screens, reward cards and
// messages are spawned from a template and returned here instead of being destroyed.
//
//   engine::Node* bolt = SimplePool::Spawn(prefab, position, rotation);
//   SimplePool::Despawn(bolt);
//
// Pools belong to the current world (they go away with it); the first spawn of a template creates
// its pool with DEFAULT_POOL_SIZE places. Instances are named "<template> (n)", n counting from 1.
#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace TalvexFramework {

// One template's pool.
class SimplePoolPool {
public:
    SimplePoolPool(const engine::Node* prefab, int initialQty);

    engine::Node* Spawn(const glm::vec3& position, const glm::quat& rotation);
    void Despawn(engine::Node* obj, bool forceDespawn);

    int32_t nextId = 1;
    std::vector<engine::Weak<engine::Node>> inactive;  // stack: the back is the top
    engine::Weak<engine::Node> lastObjectActive;
    engine::Weak<const engine::Node> prefab;
};

class SimplePool {
public:
    static constexpr int DEFAULT_POOL_SIZE = 50;
    using Pool = SimplePoolPool;

    // An active instance of `prefab` placed at the world position and rotation: a stacked one when
    // there is one, else a new copy. Throws std::invalid_argument for an empty template.
    static engine::Node* Spawn(const engine::Node* prefab, const glm::vec3& position = glm::vec3(0.f),
                               const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f));
    // Deactivates a pooled instance and stacks it for reuse; an inactive one only when forced. An
    // object that came from no pool is destroyed instead, with a log line.
    static void Despawn(engine::Node* obj, bool _forceDespawn = false);
    // The instance most recently handed out for `prefab`, while none of its instances went back.
    static engine::Node* GetLastActiveobj(const engine::Node* prefab);
    // Creates the pool of `prefab` with room for `qty` if it has none; a null template does nothing.
    static void Init(const engine::Node* prefab = nullptr, int qty = DEFAULT_POOL_SIZE);
    // Creates `qty` instances ahead of need and stacks them.
    static void Preload(const engine::Node* prefab, int qty = 1);

    // The pool of `prefab` in the current world, or null.
    static Pool* FindPool(const engine::Node* prefab);
};

}  // namespace TalvexFramework
