// Routines: stepwise behaviour written as C++20 coroutines that wait between steps.
//
//   engine::Routine Blink(Node* n) {
//       for (;;) { n->SetActive(!n->activeSelf()); co_await engine::Seconds(0.5); }
//   }
//   component->StartCoroutine(Blink(node));
//
// Starting a routine runs its first step at once, synchronously, up to its first wait. A wait always
// lasts at least until the next frame. Waits: NextFrame(), Seconds(t) in scaled game time (held while
// the time scale is 0), RealSeconds(t) in wall-clock time, Until(pred) / While(pred) checked once per
// frame, and `co_await OtherRoutine()`, which runs another routine as a nested step and continues when
// it ends. Routines belong to a component (stopped when its node is deactivated or destroyed) or to
// the world; a RoutineHandle stops one.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/time/Time.h"

namespace engine {

class Component;
struct RoutineState;

struct NextFrame {};
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
};
struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
};
// GCC 12 destroys a temporary made inside a co_await expression twice (the predicate built for
// `co_await Until([keep = ptr] { ... })` is, which releases `ptr` once too often). A predicate whose
// destruction does something is therefore taken by name only:
//   auto loaded = [keep = ptr] { return keep->ready; };
//   co_await engine::Until(loaded);
// Temporaries that capture by reference or `this` (trivially destructible) are fine as they are.
template <class F>
inline constexpr bool kSafeWaitPredicate =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct Until {
    std::function<bool()> pred;
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    explicit Until(F&& p) : pred(std::forward<F>(p)) {
        static_assert(kSafeWaitPredicate<F>, "Until: name this predicate first (see kSafeWaitPredicate)");
    }
};
struct While {
    std::function<bool()> pred;
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    explicit While(F&& p) : pred(std::forward<F>(p)) {
        static_assert(kSafeWaitPredicate<F>, "While: name this predicate first (see kSafeWaitPredicate)");
    }
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, While };

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {  // the wait itself was recorded by await_transform
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // The routine's state, and in the lowest bit whether the scheduler must look at it before
        // resuming this frame (the frame waits for more than the next frame, or the routine ended).
        // The flag lives here, in the line a resumption touches anyway.
        uintptr_t stateAndLook = 0;
        Handle parent{};
        std::exception_ptr error;
        RoutineState* state() const { return reinterpret_cast<RoutineState*>(stateAndLook & ~uintptr_t{1}); }
        void SetState(RoutineState* s) { stateAndLook = reinterpret_cast<uintptr_t>(s); }
        bool look() const { return stateAndLook & 1; }
        void SetLook(bool on) { stateAndLook = (stateAndLook & ~uintptr_t{1}) | uintptr_t{on}; }

        // Frames come from the routine frame pool (packed, cache-line aligned, reused).
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);  // inline below: the most frequent waits cost no call
        WaitAwaiter await_transform(Seconds w);
        WaitAwaiter await_transform(RealSeconds w);
        WaitAwaiter await_transform(Until w);
        WaitAwaiter await_transform(While w);
        Routine&& await_transform(Routine&& nested) { return std::move(nested); }
    };

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine from inside another runs it as a nested step.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// One started routine and what it waits for. A step that waits for the next frame and changes
// nothing else neither reads nor writes it (see the promise's look flag); other waits, nesting,
// stops and ends do. Lives in the scheduler's pool at a fixed address (the promises point at it),
// packed beside the other routines' states; the rest of the routine (RoutineCold) sits in the same
// pool block, apart. A slot is reused once the routine has ended, `gen` telling the uses apart.
struct alignas(32) RoutineState {
    enum Flag : uint8_t {
        kStopped = 1,   // stopped during its own step: dropped when the step ends
        kFinished = 2,  // the root routine returned
        kDone = 4,      // ended: skipped, freed at the end of the next tick
        kInStep = 8,    // its step is under way but waits for a routine it started to reach its first wait
    };
    uint8_t flags = 0;
    WaitKind wait = WaitKind::None;
    uint32_t gen = 0;
    uint64_t startFrame = 0;  // a routine is first resumed in a later frame than this one
    Routine::Handle leaf{};  // the innermost frame, the one that waits
    double until = 0.0;
    bool done() const { return flags & kDone; }
    bool stopped() const { return flags & kStopped; }
};

static_assert(std::is_standard_layout_v<RoutineState> && offsetof(RoutineState, flags) == 0 &&
              offsetof(RoutineState, wait) == 1);

struct RoutineCold {
    Routine::Handle root{};
    Component* owner = nullptr;
    std::function<bool()> pred;
};
RoutineCold& ColdOf(RoutineState& s);

// A routine waits for the next frame unless its step says otherwise (the scheduler resets the wait
// before every step that follows another kind of wait), so this wait records nothing; the others
// record what they wait for.
inline Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return {}; }

inline Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds w) {
    RoutineState* s = state();
    s->wait = WaitKind::Seconds;
    s->until = Time::timeAsDouble() + w.seconds;
    SetLook(true);
    return {};
}

class Scheduler;

class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Scheduler;
    RoutineHandle(std::weak_ptr<Scheduler*> scheduler, RoutineState* s, uint32_t gen)
        : scheduler_(std::move(scheduler)), s_(s), gen_(gen) {}
    RoutineState* Live(Scheduler** owner = nullptr) const;  // null once the routine's slot moved on
    std::weak_ptr<Scheduler*> scheduler_;  // expires with the scheduler and its pool
    RoutineState* s_ = nullptr;
    uint32_t gen_ = 0;
};

// Runs every started routine; the frame loop ticks it once per frame after components' Update.
class Scheduler {
public:
    static constexpr double kEpsilon = 1e-6;  // float totals drift; a wait of exactly t ends on time

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Routine r, Component* owner = nullptr);
    void Tick();
    void Stop(RoutineState& s);
    void StopAllOwnedBy(const Component* owner);
    void StopAll();
    size_t liveCount() const { return live_; }

    static Scheduler& Main();

private:
    struct Entry {
        Routine::Handle leaf;  // the state's leaf, refreshed after a step that may have changed it
        RoutineState* state;
    };
    void Resume(RoutineState& s);
    void AfterStep(size_t index);
    bool Ready(const RoutineState& s) const;
    bool ReadyInStep(RoutineState& s);
    RoutineState& Allocate();
    void FreeEnded();
    std::vector<Entry> entries_;  // in start order
    std::vector<std::unique_ptr<struct RoutineChunk>> chunks_;
    std::vector<RoutineState*> free_;
    std::shared_ptr<Scheduler*> self_;  // what handles watch
    RoutineState* running_ = nullptr;  // the routine inside its step
    uint64_t tickedFrame_ = ~uint64_t{0};  // frame of the last tick that resumed routines
    size_t live_ = 0;
    bool anyDone_ = false;
};

}  // namespace engine
