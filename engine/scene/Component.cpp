/*
 * Numbers component classes and carries a component's enabled state and routines through to its
 * node and the current world's scheduler.
 */
#include "engine/scene/Component.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

int ComponentTypeIndex(const std::type_info& type) {
    // type_index compares as type_info does: one class keeps one number, and classes of the same
    // name in different anonymous namespaces get numbers of their own.
    static std::unordered_map<std::type_index, int> numbers;
    // size() is read before the insertion, so the first class gets 0 and the next 1; a known class
    // keeps its number.
    const auto [it, added] = numbers.try_emplace(std::type_index(type), static_cast<int>(numbers.size()));
    return it->second;
}

Component::~Component() {
    if (routineCount_ > 0 && World::HasCurrent()) World::Current().scheduler().StopAllOwnedBy(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag set above is kept even when nothing is delivered here: Node::Activate reads it once
    // the node becomes active.
    if (!node_ || !node_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        node_->Activate(*this);
    else
        node_->Deactivate(*this);
}

bool Component::isActiveAndEnabled() const { return node_ && enabled_ && node_->activeInHierarchy() && !destroyed_; }

RoutineHandle Component::StartCoroutine(Routine r) {
    if (!node_ || !node_->activeInHierarchy()) {
        LogWarning("StartCoroutine: '" + (node_ ? node_->name() : std::string("?")) +
                   "' is inactive; the routine is not started");
        return {};
    }
    return World::Current().scheduler().Start(std::move(r), this);
}

void Component::StopAllCoroutines() { World::Current().scheduler().StopAllOwnedBy(this); }

}  // namespace engine
