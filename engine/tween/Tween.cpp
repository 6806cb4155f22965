/*
 * Implements tween handles, which hold no tween data but find it in a store by index and
 * generation. Each operation locks the store, looks up the slot, then reads or changes it, or
 * passes the work to the store. When the slot is gone, queries return false, zero, null or an
 * empty list, while setters do nothing and still return the handle, so call chains keep working.
 * Sequence building passes through the same lookup before the store places the item.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenStore.h"

namespace engine {

using tween_detail::Cold;
using tween_detail::Kind;
using tween_detail::Slot;
using tween_detail::Store;

namespace {
// The slot behind a handle, or null when the tween is gone (or its world is).
struct Lock {
    // Holding the shared pointer keeps the store alive for as long as the Lock exists, even if the
    // last outside owner lets go meanwhile. The raw slot pointer below is meant for that short
    // span and should not be kept.
    std::shared_ptr<Store> store;
    Slot* slot = nullptr;
    Lock(const std::weak_ptr<Store>& w, uint32_t index, uint32_t gen) : store(w.lock()) {
        if (store) slot = store->Get(index, gen);
    }
    explicit operator bool() const { return slot != nullptr; }
};
}  // namespace

bool Tween::IsActive() const { return static_cast<bool>(Lock(store_, index_, gen_)); }

bool Tween::IsPlaying() const {
    Lock l(store_, index_, gen_);
    // Asks the store about pausing instead of reading this slot's own flag. The test of l must
    // come first, since the store pointer may be null.
    return l && !l.store->TopPaused(index_);
}

void Tween::Kill(bool complete) {
    Lock l(store_, index_, gen_);
    if (l) l.store->Kill(index_, complete);
}

void Tween::Pause() {
    if (Lock l(store_, index_, gen_); l) {
        l.slot->paused = true;
        // `fast` has to be cleared along with setting the pause. Play resets only `paused` and
        // leaves `fast` as it is.
        l.slot->fast = false;
    }
}

void Tween::Play() {
    if (Lock l(store_, index_, gen_); l) l.slot->paused = false;
}

float Tween::Duration(bool includeLoops) const {
    Lock l(store_, index_, gen_);
    if (!l) return 0.f;
    const Slot& s = *l.slot;
    // A speed-based tween reports 0 until it has started; before that, its stored duration is not
    // given out as a length.
    const float one = s.speedBased && !s.started ? 0.f : s.duration;
    if (!includeLoops) return one;
    // Endless loops give -1, not a length, so callers must test for it. A 0.5 s tween with 4 loops
    // gives 2; the delay is not counted.
    return s.loops < 0 ? -1.f : one * static_cast<float>(s.loops);
}

float Tween::Elapsed() const {
    Lock l(store_, index_, gen_);
    return l ? l.slot->elapsed : 0.f;
}

int Tween::CompletedLoops() const {
    Lock l(store_, index_, gen_);
    return l ? l.slot->loopIndex : 0;
}

std::vector<glm::vec3> Tween::PathSamples() const {
    Lock l(store_, index_, gen_);
    if (!l || !l.slot->cold) return {};
    // Returns a copy, so the samples stay valid after the tween ends, at the cost of an allocation
    // on each call.
    return l.slot->cold->samples;
}

float Tween::PathLength() const {
    Lock l(store_, index_, gen_);
    return l && l.slot->cold ? l.slot->cold->length : 0.f;
}

const void* Tween::target() const {
    Lock l(store_, index_, gen_);
    return l ? l.slot->target : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (Lock l(store_, index_, gen_); l) l.slot->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Lock l(store_, index_, gen_); l) {
        // Negative delays become 0, and so does NaN, because the comparison fails.
        l.slot->delay = seconds > 0.f ? seconds : 0.f;
        l.slot->fast = false;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Lock l(store_, index_, gen_); l) {
        // Any negative count is stored as -1, the value Duration tests for as endless, and 0
        // becomes a single run.
        l.slot->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        l.slot->loopType = type;
        l.slot->fast = false;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (Lock l(store_, index_, gen_); l) l.slot->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    // Ignored once the tween has started, as in SetRelative, so set it while building the tween.
    if (Lock l(store_, index_, gen_); l && !l.slot->started) l.slot->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Lock l(store_, index_, gen_); l && !l.slot->started) l.slot->relative = relative;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (Lock l(store_, index_, gen_); l) {
        l.slot->timeScale = scale > 0.f ? scale : 0.f;
        l.slot->fast = false;  // the fast path runs at scale 1 only
    }
    return *this;
}

Tween& Tween::SetTargetKey(const void* key, std::shared_ptr<bool> lifetime) {
    if (Lock l(store_, index_, gen_); l) {
        l.slot->target = key;
        // A node tween keeps watching its node; any other tween watches its new target.
        if (!l.slot->node) l.slot->SetAlive(std::move(lifetime));
    }
    return *this;
}

// Generates one setter per callback. A new callback replaces the previous one, and an empty
// function clears it.
#define ENGINE_TWEEN_CALLBACK(Name, member)                      \
    Tween& Tween::Name(std::function<void()> fn) {               \
        if (Lock l(store_, index_, gen_); l) l.slot->C().member = std::move(fn); \
        return *this;                                            \
    }
ENGINE_TWEEN_CALLBACK(OnStart, onStart)
ENGINE_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
ENGINE_TWEEN_CALLBACK(OnComplete, onComplete)
ENGINE_TWEEN_CALLBACK(OnKill, onKill)
#undef ENGINE_TWEEN_CALLBACK

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Lock l(store_, index_, gen_); l) {
        // The flag must be taken before the move, because a moved-from std::function has an
        // unspecified state. It also has to change together with the callback, which is why
        // OnUpdate is not generated by the macro.
        l.slot->hasOnUpdate = static_cast<bool>(fn);
        l.slot->C().onUpdate = std::move(fn);
    }
    return *this;
}

// --- sequences -----------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween t) {
    // The tween is moved into the store call only if the sequence is still there; otherwise the
    // passed handle is simply dropped. The position argument is 0 except for Insert, which passes
    // its own.
    if (Lock l(store_, index_, gen_); l) l.store->PlaceTween(index_, std::move(t), Store::Place::Append, 0.f);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    if (Lock l(store_, index_, gen_); l) l.store->PlaceTween(index_, std::move(t), Store::Place::Join, 0.f);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    if (Lock l(store_, index_, gen_); l) l.store->PlaceTween(index_, std::move(t), Store::Place::Insert, at);
    return *this;
}

Sequence& Sequence::Prepend(Tween t) {
    if (Lock l(store_, index_, gen_); l) l.store->PlaceTween(index_, std::move(t), Store::Place::Prepend, 0.f);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The last argument selects the end: false appends the interval, true prepends it.
    if (Lock l(store_, index_, gen_); l) l.store->PlaceInterval(index_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Lock l(store_, index_, gen_); l) l.store->PlaceInterval(index_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Here true marks an append and the 0 is a filler position; InsertCallback passes false with a
    // real one.
    if (Lock l(store_, index_, gen_); l) l.store->PlaceCallback(index_, std::move(fn), 0.f, true);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (Lock l(store_, index_, gen_); l) l.store->PlaceCallback(index_, std::move(fn), at, false);
    return *this;
}

}  // namespace engine
