// Behaviour attached to a Node. Lifecycle, in order: Awake (once, when its node is first active in the
// scene), OnEnable, Start (once, before its first Update), Update / LateUpdate each frame while active
// and enabled, OnDisable, OnDestroy. Deactivating the node disables its components and stops their
// routines; disabling a component alone does not stop its routines.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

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
    int updateIndex_ = -1;
    int routineCount_ = 0;
};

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
