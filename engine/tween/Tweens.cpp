/*
 * Turns each factory call into a slot of the current world's tween store and hands back a handle
 * to it. Making a tween only records the goal, the duration, the kind of value to drive and any
 * callbacks; no node is moved and no getter or setter is called until the store runs the slot. A
 * null node, or an empty getter, setter or value callback, gives an empty handle before a slot is
 * taken. The by-target calls at the end go to the same store, so they reach the current world's
 * tweens only.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/tween/TweenStore.h"

namespace engine {

using tween_detail::Accessor;
using tween_detail::CurrentStore;
using tween_detail::Kind;
using tween_detail::Slot;
using tween_detail::Store;

namespace {

// A new slot driving a node property; kNone when there is no node.
constexpr uint32_t kNone = ~0u;
// Hands out the index, not the slot: slots sit in a vector, so a Slot reference is good only until
// the vector grows. For the same reason Create comes before At.
uint32_t NodeSlot(Node* node, Kind kind, const glm::vec4& to, float duration) {
    if (!node) return kNone;
    Store& st = CurrentStore();
    const uint32_t i = st.Create(kind);
    Slot& s = st.At(i);
    s.node = node;
    // The node pointer owns nothing; this token is what tells the store that the node is gone.
    s.SetAlive(node->LifetimeToken());
    // Must be made by the same TargetKey that Kill, Pause, Play and IsTweening use, or they would
    // not find the tween.
    s.target = tween_detail::TargetKey(node);
    s.to = to;
    s.duration = duration;
    return i;
}

Tween NodeTween(Node* node, Kind kind, const glm::vec4& to, float duration) {
    const uint32_t i = NodeSlot(node, kind, to, duration);
    return i == kNone ? Tween() : CurrentStore().Handle(i);
}

Tween PathTween(Node* node, Kind kind, std::vector<glm::vec3> waypoints, float duration, PathType type) {
    // The goal stays zero because a path's goal is its waypoints, kept in the cold block that C()
    // allocates on first use.
    const uint32_t i = NodeSlot(node, kind, glm::vec4(0.f), duration);
    if (i == kNone) return {};
    auto& c = CurrentStore().At(i).C();
    c.waypoints = std::move(waypoints);
    c.pathType = type;
    return CurrentStore().Handle(i);
}

template <class T>
struct AccessorOf final : Accessor {
    // Held by value, so whatever the two functions capture lives as long as the cold block; an
    // object captured by pointer is not kept alive by it.
    std::function<T()> get;
    std::function<void(T)> set;
    AccessorOf(std::function<T()> g, std::function<void(T)> s) : get(std::move(g)), set(std::move(s)) {}
    glm::vec4 Get() const override {
        // Lanes the type does not use are zero. An int travels as a float, which is exact up to
        // 16777216; 16777217 would read back as 16777216.
        if constexpr (std::is_same_v<T, float>) return glm::vec4(get(), 0.f, 0.f, 0.f);
        else if constexpr (std::is_same_v<T, int>) return glm::vec4(static_cast<float>(get()), 0.f, 0.f, 0.f);
        else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec4(get(), 0.f, 0.f);
        else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec4(get(), 0.f);
        else return get();
    }
    void Set(const glm::vec4& v) override {
        // An int is rounded to nearest with halves away from zero, so 2.5 sets 3 and -2.5 sets -3;
        // a plain cast would reach each number late when counting up.
        if constexpr (std::is_same_v<T, float>) set(v.x);
        else if constexpr (std::is_same_v<T, int>) set(static_cast<int>(std::lround(v.x)));
        else if constexpr (std::is_same_v<T, glm::vec2>) set(glm::vec2(v));
        else if constexpr (std::is_same_v<T, glm::vec3>) set(glm::vec3(v));
        else set(v);
    }
};

template <class T>
Tween AccessorTween(std::function<T()> get, std::function<void(T)> set, const glm::vec4& to, float duration) {
    // Calling an empty std::function throws, so both are checked before a slot is taken.
    if (!get || !set) return {};
    Store& st = CurrentStore();
    const uint32_t i = st.Create(Kind::Accessor);
    Slot& s = st.At(i);
    s.to = to;
    s.duration = duration;
    // No target is set here, so the by-target calls cannot find this tween until SetTarget gives
    // it one.
    s.C().accessor = std::make_unique<AccessorOf<T>>(std::move(get), std::move(set));
    return st.Handle(i);
}

// Must branch on the mode exactly as RotTo does: the kind decides whether the goal's four lanes
// are read as Euler degrees or as a quaternion.
Kind RotKind(bool local, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) return local ? Kind::LocalRotEuler : Kind::WorldRotEuler;
    return local ? Kind::LocalRotQuat : Kind::WorldRotQuat;
}

glm::vec4 RotTo(const glm::vec3& euler, RotateMode mode) {
    // Keeps the raw degrees so that turns beyond a full circle survive. A goal of 360 about z
    // stays 360 here, while as a quaternion it is the same orientation as 0 and the turn would be
    // lost.
    if (mode == RotateMode::FastBeyond360) return glm::vec4(euler, 0.f);
    const glm::quat q = EulerToQuat(euler);
    // Lanes are x, y, z, w, written out by name because glm::quat's own constructor takes w first.
    return glm::vec4(q.x, q.y, q.z, q.w);
}

}  // namespace

Tween Tweens::Move(Node* n, const glm::vec3& to, float d) { return NodeTween(n, Kind::WorldPos, glm::vec4(to, 0.f), d); }
// One-axis goals fill all four lanes: a goal of 3 is stored as (3, 3, 3, 3), so the value is there
// whichever axis is read.
Tween Tweens::MoveX(Node* n, float to, float d) { return NodeTween(n, Kind::WorldX, glm::vec4(to), d); }
Tween Tweens::MoveY(Node* n, float to, float d) { return NodeTween(n, Kind::WorldY, glm::vec4(to), d); }
Tween Tweens::MoveZ(Node* n, float to, float d) { return NodeTween(n, Kind::WorldZ, glm::vec4(to), d); }
Tween Tweens::LocalMove(Node* n, const glm::vec3& to, float d) {
    return NodeTween(n, Kind::LocalPos, glm::vec4(to, 0.f), d);
}
Tween Tweens::LocalMoveX(Node* n, float to, float d) { return NodeTween(n, Kind::LocalX, glm::vec4(to), d); }
Tween Tweens::LocalMoveY(Node* n, float to, float d) { return NodeTween(n, Kind::LocalY, glm::vec4(to), d); }
Tween Tweens::LocalMoveZ(Node* n, float to, float d) { return NodeTween(n, Kind::LocalZ, glm::vec4(to), d); }
Tween Tweens::Scale(Node* n, const glm::vec3& to, float d) {
    return NodeTween(n, Kind::LocalScale, glm::vec4(to, 0.f), d);
}
Tween Tweens::Scale(Node* n, float to, float d) { return NodeTween(n, Kind::LocalScale, glm::vec4(to, to, to, 0.f), d); }
Tween Tweens::ScaleX(Node* n, float to, float d) { return NodeTween(n, Kind::ScaleX, glm::vec4(to), d); }
Tween Tweens::ScaleY(Node* n, float to, float d) { return NodeTween(n, Kind::ScaleY, glm::vec4(to), d); }
Tween Tweens::ScaleZ(Node* n, float to, float d) { return NodeTween(n, Kind::ScaleZ, glm::vec4(to), d); }
Tween Tweens::Rotate(Node* n, const glm::vec3& e, float d, RotateMode mode) {
    return NodeTween(n, RotKind(false, mode), RotTo(e, mode), d);
}
Tween Tweens::LocalRotate(Node* n, const glm::vec3& e, float d, RotateMode mode) {
    return NodeTween(n, RotKind(true, mode), RotTo(e, mode), d);
}

Tween Tweens::Path(Node* n, std::vector<glm::vec3> waypoints, float d, PathType type) {
    return PathTween(n, Kind::WorldPath, std::move(waypoints), d, type);
}
Tween Tweens::LocalPath(Node* n, std::vector<glm::vec3> waypoints, float d, PathType type) {
    return PathTween(n, Kind::LocalPath, std::move(waypoints), d, type);
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    return AccessorTween<float>(std::move(get), std::move(set), glm::vec4(to, 0.f, 0.f, 0.f), d);
}
Tween Tweens::To(std::function<int()> get, std::function<void(int)> set, int to, float d) {
    return AccessorTween<int>(std::move(get), std::move(set), glm::vec4(static_cast<float>(to), 0.f, 0.f, 0.f), d);
}
Tween Tweens::To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float d) {
    return AccessorTween<glm::vec2>(std::move(get), std::move(set), glm::vec4(to, 0.f, 0.f), d);
}
Tween Tweens::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float d) {
    return AccessorTween<glm::vec3>(std::move(get), std::move(set), glm::vec4(to, 0.f), d);
}
Tween Tweens::To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float d) {
    return AccessorTween<glm::vec4>(std::move(get), std::move(set), to, d);
}

Tween Tweens::Value(float from, float to, float d, std::function<void(float)> onValue) {
    if (!onValue) return {};
    Store& st = CurrentStore();
    const uint32_t i = st.Create(Kind::Value);
    Slot& s = st.At(i);
    s.from = glm::vec4(from, 0.f, 0.f, 0.f);
    s.to = glm::vec4(to, 0.f, 0.f, 0.f);
    // There is no getter to read a start value from, so the given one is marked as already known.
    s.hasFrom = true;
    s.duration = d;
    s.C().onValue = std::move(onValue);
    return st.Handle(i);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn) {
    Store& st = CurrentStore();
    const uint32_t i = st.Create(Kind::Timer);
    Slot& s = st.At(i);
    // A negative delay becomes 0, and so does NaN, since its comparison is false.
    s.duration = delay > 0.f ? delay : 0.f;
    // The wait is the timer's duration, not the slot's delay field, so fn runs as the completion
    // callback.
    s.C().onComplete = std::move(fn);
    return st.Handle(i);
}

// Starts empty with a duration of 0; the length comes from the items placed in it later.
Sequence Tweens::NewSequence() {
    Store& st = CurrentStore();
    return st.SequenceHandle(st.Create(Kind::Sequence));
}

int Tweens::KillAll(bool complete) { return CurrentStore().KillAll(complete); }
int Tweens::ActiveCount() { return CurrentStore().ActiveCount(); }
// Takes a ready-made key so that the header's templates can accept any pointer type without
// including the store.
int Tweens::KillKey(const void* key, bool complete) { return CurrentStore().KillKey(key, complete); }
int Tweens::CountKey(const void* key) { return CurrentStore().CountKey(key); }
int Tweens::PauseKey(const void* key, bool pause) { return CurrentStore().PauseKey(key, pause); }

}  // namespace engine
