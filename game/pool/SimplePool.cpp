/*
 * Hands out instances of a template and takes them back for reuse. The static calls find the
 * template's pool in a registry held by the current world, and that pool either pops a hidden
 * instance off its stack or copies the template. A PoolMember on the instance leads Despawn back
 * to the owning pool without knowing the template.
 */
#include "pool/SimplePool.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "pool/PoolMember.h"

namespace TalvexFramework {

namespace {

// The pools of one world. A template freed and a new one allocated at its address must not inherit
// the old pool, so a pool whose template is gone is retired (its members keep pointing at it).
class PoolRegistry final : public engine::WorldService {
public:
    explicit PoolRegistry(engine::World&) {}

    SimplePoolPool* Find(const engine::Node* prefab) {
        auto it = byPrefab_.find(prefab);
        if (it == byPrefab_.end()) return nullptr;
        if (it->second->prefab.Get() != prefab) {
            // Only the lookup entry goes; all_ still owns the pool, so the myPool pointers of
            // living instances stay valid.
            byPrefab_.erase(it);
            return nullptr;
        }
        return it->second;
    }
    SimplePoolPool* Create(const engine::Node* prefab, int qty) {
        // Held by unique_ptr, so a pool's address stays the same when the vector grows.
        all_.push_back(std::make_unique<SimplePoolPool>(prefab, qty));
        return byPrefab_[prefab] = all_.back().get();
    }

private:
    std::vector<std::unique_ptr<SimplePoolPool>> all_;
    std::unordered_map<const engine::Node*, SimplePoolPool*> byPrefab_;
};

PoolRegistry& Registry() { return engine::World::Current().Service<PoolRegistry>(); }

bool Usable(const engine::Weak<engine::Node>& w) {
    engine::Node* n = w.Get();
    return n && !n->isDestroyed();
}

}  // namespace

SimplePoolPool::SimplePoolPool(const engine::Node* prefab, int initialQty) : prefab(prefab) {
    // Only reserves room in the stack; no instance is created here.
    inactive.reserve(initialQty > 0 ? static_cast<size_t>(initialQty) : 0);
}

engine::Node* SimplePoolPool::Spawn(const glm::vec3& position, const glm::quat& rotation) {
    engine::Node* obj = nullptr;
    // Loops because a popped entry may be dead; an empty stack ends the search with a new copy.
    while (!obj) {
        if (inactive.empty()) {
            const engine::Node* tpl = prefab.Get();
            if (!tpl) throw std::logic_error("SimplePool: the template of this pool no longer exists");
            obj = engine::World::Instantiate(*tpl, position, rotation);
            obj->SetName(tpl->name() + " (" + std::to_string(nextId++) + ")");
            // A template that is itself a pooled instance brings its member along: repoint it.
            auto* member = obj->GetComponent<PoolMember>();
            if (!member) member = obj->AddComponent<PoolMember>();
            member->myPool = this;
            member->isStacked = false;
        } else {
            engine::Weak<engine::Node> top = inactive.back();
            inactive.pop_back();
            // Destroyed while it waited in the stack: skip it.
            if (!Usable(top)) continue;
            obj = top.Get();
            if (auto* member = obj->GetComponent<PoolMember>()) member->isStacked = false;
        }
    }
    lastObjectActive = obj;
    // Placed before activation, so code that runs on enabling sees the new position, not the one
    // of the last use.
    obj->SetPosition(position);
    obj->SetRotation(rotation);
    obj->SetActive(true);
    return obj;
}

void SimplePoolPool::Despawn(engine::Node* obj, bool forceDespawn) {
    if (!obj->activeSelf() && !forceDespawn) return;
    obj->SetActive(false);
    auto* member = obj->GetComponent<PoolMember>();
    // Two entries for one node would hand it to two callers at once.
    if (!member->isStacked) {
        inactive.emplace_back(obj);
        member->isStacked = true;
    }
    // Cleared whichever instance came back, so GetLastActiveobj gives null until the next spawn.
    lastObjectActive = engine::Weak<engine::Node>();
}

engine::Node* SimplePool::Spawn(const engine::Node* prefab, const glm::vec3& position, const glm::quat& rotation) {
    if (!prefab) throw std::invalid_argument("SimplePool.Spawn: the template is empty");
    // Does nothing when the pool exists, so the lookup below finds one either way.
    Init(prefab, DEFAULT_POOL_SIZE);
    return FindPool(prefab)->Spawn(position, rotation);
}

void SimplePool::Despawn(engine::Node* obj, bool _forceDespawn) {
    if (!obj) return;
    auto* member = obj->GetComponent<PoolMember>();
    if (!member || !member->myPool) {
        engine::LogInfo("Object '" + obj->name() + "' wasn't spawned from a pool. Destroying it instead.");
        engine::Destroy(obj);
        return;
    }
    member->myPool->Despawn(obj, _forceDespawn);
}

engine::Node* SimplePool::GetLastActiveobj(const engine::Node* prefab) {
    Pool* pool = FindPool(prefab);
    return pool ? pool->lastObjectActive.Get() : nullptr;
}

void SimplePool::Init(const engine::Node* prefab, int qty) {
    if (!prefab) return;
    if (!Registry().Find(prefab)) Registry().Create(prefab, qty);
}

void SimplePool::Preload(const engine::Node* prefab, int qty) {
    Init(prefab, qty);
    std::vector<engine::Node*> objs;
    objs.reserve(qty > 0 ? static_cast<size_t>(qty) : 0);
    // Spawns the whole batch before returning it: despawning inside this loop would pop the same
    // instance each time. Instances already stacked are used first, so with two waiting, a qty of
    // 3 creates one more.
    for (int i = 0; i < qty; ++i) objs.push_back(Spawn(prefab));
    for (engine::Node* o : objs) Despawn(o, false);
}

SimplePool::Pool* SimplePool::FindPool(const engine::Node* prefab) {
    if (!prefab || !engine::World::HasCurrent()) return nullptr;
    return Registry().Find(prefab);
}

}  // namespace TalvexFramework
