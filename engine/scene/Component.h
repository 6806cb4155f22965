// Behaviour attached to a Node. Lifecycle, in order: Awake (once, when its node is first active in the
// scene), OnEnable, Start (once, before its first Update), Update / LateUpdate each frame while active
// and enabled, OnDisable, OnDestroy. Deactivating the node disables its components and stops their
// routines; disabling a component alone does not stop its routines.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class Node;
class Component;

// Old -> new mapping of an Instantiate, so a copied component can point into its own copied tree.
class CloneMap {
public:
    void Add(const void* from, void* to) { map_[from] = to; }
    template <class T>
    T* Remap(T* p) const {
        auto it = map_.find(p);
        return it == map_.end() ? p : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_), kindTag_(o.kindTag_) {}  // runtime state is not copied
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Node* node() const { return node_; }
    Node* gameObject() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Routines owned by this component: stopped when its node is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle& h) { h.Stop(); }
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Instantiate copies components through this; ENGINE_COMPONENT(T) writes it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual const char* TypeName() const { return "Component"; }
    // Whether the frame loop must call Update/LateUpdate at all; ENGINE_COMPONENT answers it from
    // the class itself, so sprites, widgets and colliders cost nothing per frame.
    virtual bool UsesUpdate() const { return true; }
    // After a tree is copied: point node/component fields at the copies (map.Remap(ptr)).
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    // A small tag a layer above may set in its base classes, so walks that visit every component of
    // every node each frame (the UI's drawing and hit tests) can tell their kinds apart without a
    // dynamic_cast per component. 0 means untagged; the layer that sets a tag gives it its meaning.
    uint8_t kindTag() const { return kindTag_; }
    // A small number for this component's most-derived class, the same for every component of that
    // class; -1 until the component is attached to a node.
    int typeIndex() const { return typeIndex_; }

protected:
    void SetKindTag(uint8_t tag) { kindTag_ = tag; }

private:
    friend class Node;
    friend class World;
    friend class Scheduler;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool callbacksOn_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    uint8_t kindTag_ = 0;
    int typeIndex_ = -1;  // its most-derived class's number (ComponentTypeIndex), set when attached
    int updateIndex_ = -1;
    int routineCount_ = 0;
};

// Numbers the most-derived classes of components densely, in order of first use.
int ComponentTypeIndex(const std::type_info& type);

// dynamic_cast<T*>(c) for attached components, without its walk of the class graph (and its
// comparisons of type names) on every call: for one most-derived class the cast always lands at
// the same offset from the Component part, or always fails, so each (class, T) answer is worked
// out once and kept in a table per T indexed by typeIndex(). Components stay on the thread that
// runs the scene, as does this table.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::max();
        constexpr std::ptrdiff_t kFails = std::numeric_limits<std::ptrdiff_t>::min();
        static std::vector<std::ptrdiff_t> offsets;  // by typeIndex
        const int ix = c->typeIndex();
        if (ix < 0) return dynamic_cast<T*>(c);  // not attached: not in the table
        if (static_cast<size_t>(ix) >= offsets.size()) offsets.resize(static_cast<size_t>(ix) + 1, kUnknown);
        std::ptrdiff_t& off = offsets[static_cast<size_t>(ix)];
        if (off == kUnknown) {
            T* t = dynamic_cast<T*>(c);
            off = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kFails;
        }
        return off == kFails ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
    }
}

// True when T (or a base between it and Component) overrides Update or LateUpdate: `&T::Update`
// names the class that declares the function last.
template <class T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()> ||
           !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}

}  // namespace engine

// Declares the copy and type name of a component class (place inside the class body, public).
#define ENGINE_COMPONENT(T)                                                                        \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<T>(*this); } \
    const char* TypeName() const override { return #T; }                                        \
    static constexpr const char* StaticTypeName() { return #T; }                                \
    bool UsesUpdate() const override { return ::engine::OverridesUpdate<T>(); }
