// Lifetime token shared by nodes and components: a Weak<T> to a destroyed object reads as null,
// which is how pools and targets notice that something they remember is gone.
#pragma once
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) : Object() {}  // a copy is a new object with its own lifetime
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        if (alive_) *alive_ = false;
    }

    std::shared_ptr<bool> LifetimeToken() const {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        return alive_;
    }

private:
    mutable std::shared_ptr<bool> alive_;
};

// A pointer that knows when its object has been destroyed (freed); pending destruction still reads as
// live until the end of the frame, like every other reference.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : p_(p), alive_(p ? p->LifetimeToken() : nullptr) {}  // NOLINT: implicit by design
    T* Get() const { return alive_ && *alive_ ? p_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
