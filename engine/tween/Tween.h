// Handles to tweens (a value animated over time) and sequences of tweens. Tweens are made with the
// factory functions of engine/tween/Tweens.h and run in the world's tween phase, after routines.
//
//   Tweens::LocalMove(node, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A handle is a weak reference: after its tween has finished or been killed it reads as inactive and
// every call on it is a no-op, so it is safe to keep one in a field and Kill() it at any time.
// Settings (ease, delay, loops, ...) are meant to be given right after creation, before the first
// update; the start value is read when the tween starts (after its delay).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// Restart: every loop runs start -> end. Yoyo: odd loops run back end -> start.
// Incremental: every loop continues from where the previous one ended (end - start added each time).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Fast: the shortest turn to the target orientation.
// FastBeyond360: the Euler angles run numerically from the current ones (as the node reports them,
// 0..360) to the given ones: "the long way round" (z 0 -> 720 spins twice, 0 -> -270 turns 270 degrees
// clockwise instead of 90 counter-clockwise).
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

namespace tween_detail {
class Store;
// The identity of a target: the address of the whole object, whatever base pointer it is given as.
template <class T>
const void* TargetKey(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const void*>(p);
    else
        return static_cast<const void*>(p);
}
template <class T>
std::shared_ptr<bool> TargetLifetime(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return p ? p->LifetimeToken() : nullptr;
    else
        return nullptr;
}
}  // namespace tween_detail

class Tween {
public:
    Tween() = default;

    // Running or waiting for its delay: neither finished nor killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return index_ == o.index_ && gen_ == o.gen_ && SameStore(o); }

    // Stops the tween. With complete = true it first jumps to its end value (for infinite loops: the
    // end of the loop it is in) and fires OnComplete. OnKill fires either way. No-op when inactive.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Seconds of one loop (speed-based tweens know it once started), or of all loops; -1 for infinite.
    float Duration(bool includeLoops = false) const;
    // Seconds played in the current loop, and loops completed so far.
    float Elapsed() const;
    int CompletedLoops() const;
    // Path tweens: the sampled points (10 per segment, from the start point to the last waypoint)
    // and their length, once the tween has started; empty / 0 otherwise.
    std::vector<glm::vec3> PathSamples() const;
    float PathLength() const;

    // --- settings (chainable) ---
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: 1 = play once, -1 = forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens run on real time: they keep going while the time scale is 0.
    Tween& SetUnscaled(bool unscaled = true);
    // The duration argument given at creation becomes a speed in units (degrees for rotations) per
    // second; the duration follows from the distance at start.
    Tween& SetSpeedBased(bool speedBased = true);
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Own speed factor on top of the world's time scale.
    Tween& SetTimeScale(float scale);
    // Target used by Tweens::Kill(target) and friends. Node tweens target their node already. A target
    // that is an engine object (Node, Component) also stops the tween silently once it is destroyed.
    template <class T>
    Tween& SetTarget(T* target) {
        return SetTargetKey(tween_detail::TargetKey(target), tween_detail::TargetLifetime(target));
    }
    const void* target() const;

    // --- callbacks ---
    // OnStart: once, when the delay is over. OnUpdate: every update, after the value is applied.
    // OnStepComplete: at the end of every loop. OnComplete: at the natural end (or Kill(true)).
    // OnKill: last, whenever the tween stops for good (finished, killed, target destroyed).
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

protected:
    friend class tween_detail::Store;
    friend class Sequence;
    Tween(std::weak_ptr<tween_detail::Store> store, uint32_t index, uint32_t gen)
        : store_(std::move(store)), index_(index), gen_(gen) {}
    Tween& SetTargetKey(const void* key, std::shared_ptr<bool> lifetime);
    bool SameStore(const Tween& o) const { return !store_.owner_before(o.store_) && !o.store_.owner_before(store_); }

    std::weak_ptr<tween_detail::Store> store_;
    uint32_t index_ = 0, gen_ = 0;
};

// A tween made of tweens placed on a time line. Placed tweens belong to the sequence (they no longer
// run on their own; killing the sequence kills them). A placed tween's span includes its delay and
// its loops; an infinite loop count counts as one loop there, and speed-based placed tweens are not
// supported (the flag is ignored). Callbacks placed on the line fire when playback passes them forward.
class Sequence : public Tween {
public:
    Sequence() = default;
    // After everything placed so far.
    Sequence& Append(Tween t);
    // At the same start as the tween appended (or joined, inserted) last.
    Sequence& Join(Tween t);
    // At a given time of the line.
    Sequence& Insert(float at, Tween t);
    // At the start, moving everything placed so far back by its span.
    Sequence& Prepend(Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    friend class tween_detail::Store;
    using Tween::Tween;
};

}  // namespace engine
