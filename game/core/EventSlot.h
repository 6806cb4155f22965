// One event of the event hub: an ordered list of listeners that a raiser calls in turn.
//
//   slot.Add(this, &UIHome::UpdateUIGold);      // a method of an object: identity (object, method)
//   slot.Remove(this, &UIHome::UpdateUIGold);
//   slot.Add(owner, [](int v) { ... });         // a callable kept under an owner: identity (owner)
//   slot.Remove(owner);
//   slot.Add(&FreeFunction);                    // a plain function: identity (function)
//   subs += slot.Subscribe([this](int v) { ... }); // held by a token: dropped with it (screens)
//   slot.Raise(1000);                           // nothing happens when the slot is empty
//
// The same listener may be added more than once and is then called once per addition; Remove takes
// away the last addition of an equal listener and does nothing when there is none. A raise calls the
// listeners as they were when it began: listeners added or removed by a listener during a raise take
// effect from the next raise on. Main thread only.
#pragma once
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace TalvexFramework {

template <class Signature>
class EventSlot;

template <class... Args>
class EventSlot<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    template <class Obj, class T>
        requires std::derived_from<Obj, T>
    void Add(Obj* target, void (T::*method)(Args...)) {
        T* self = target;
        Append(MethodIdentity(self, method), [self, method](Args... args) { (self->*method)(args...); });
    }
    template <class Obj, class T>
        requires std::derived_from<Obj, T>
    void Add(const Obj* target, void (T::*method)(Args...) const) {
        const T* self = target;
        Append(MethodIdentity(self, method), [self, method](Args... args) { (self->*method)(args...); });
    }
    template <class Obj, class T>
        requires std::derived_from<Obj, T>
    void Remove(Obj* target, void (T::*method)(Args...)) {
        RemoveLast(MethodIdentity(static_cast<T*>(target), method));
    }
    template <class Obj, class T>
        requires std::derived_from<Obj, T>
    void Remove(const Obj* target, void (T::*method)(Args...) const) {
        RemoveLast(MethodIdentity(static_cast<const T*>(target), method));
    }

    void Add(const void* owner, Function fn) { Append(Identity{owner, nullptr, {}}, std::move(fn)); }
    void Remove(const void* owner) { RemoveLast(Identity{owner, nullptr, {}}); }

    // A listener whose token removes it; a token that outlives the slot does nothing.
    [[nodiscard]] engine::Subscription Subscribe(Function fn) {
        auto key = std::make_shared<char>();
        Append(Identity{key.get(), nullptr, {}}, std::move(fn));
        std::weak_ptr<bool> alive = alive_;
        return engine::Subscription([this, key, alive] {
            if (auto a = alive.lock(); a && *a) RemoveLast(Identity{key.get(), nullptr, {}});
        });
    }

    void Add(void (*fn)(Args...)) { Append(FunctionIdentity(fn), fn); }
    void Remove(void (*fn)(Args...)) { RemoveLast(FunctionIdentity(fn)); }

    void Raise(Args... args) const {
        const auto snapshot = listeners_;  // keeps this raise's list alive whatever listeners do
        if (!snapshot) return;
        for (const auto& l : *snapshot) l.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    bool empty() const { return !listeners_ || listeners_->empty(); }
    std::size_t size() const { return listeners_ ? listeners_->size() : 0; }

private:
    // Who a listener is: the object (or owner), the method's type and the method's bits.
    struct Identity {
        const void* target;
        const std::type_info* methodType;
        std::array<unsigned char, 2 * sizeof(void*)> method;
        bool operator==(const Identity& o) const {
            const bool sameType = methodType == o.methodType ||
                                  (methodType && o.methodType && *methodType == *o.methodType);
            return target == o.target && sameType && method == o.method;
        }
    };
    struct Listener {
        Identity id;
        Function fn;
    };

    template <class T, class M>
    static Identity MethodIdentity(const T* target, M method) {
        static_assert(sizeof(M) <= sizeof(Identity::method));
        Identity id{target, &typeid(M), {}};
        std::memcpy(id.method.data(), &method, sizeof(M));
        return id;
    }
    static Identity FunctionIdentity(void (*fn)(Args...)) {
        Identity id{nullptr, &typeid(fn), {}};
        std::memcpy(id.method.data(), &fn, sizeof(fn));
        return id;
    }

    // Copy on write, so a raise in progress keeps iterating its own list.
    void Append(Identity id, Function fn) {
        auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                               : std::make_shared<std::vector<Listener>>();
        next->push_back(Listener{id, std::move(fn)});
        listeners_ = std::move(next);
    }
    void RemoveLast(const Identity& id) {
        if (!listeners_) return;
        for (auto i = listeners_->size(); i-- > 0;) {
            if ((*listeners_)[i].id == id) {
                auto next = std::make_shared<std::vector<Listener>>(*listeners_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                listeners_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Listener>> listeners_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    EventSlot() = default;
    EventSlot(const EventSlot&) = delete;
    EventSlot& operator=(const EventSlot&) = delete;
    ~EventSlot() { *alive_ = false; }
};

}  // namespace TalvexFramework
