#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
Routine::WaitAwaiter Wait(Routine::promise_type& p, WaitKind kind, double until = 0.0,
                          std::function<bool()> pred = {}) {
    RoutineState& s = *p.state;
    s.wait = kind;
    s.waitFrame = Time::frameCount();
    s.until = until;
    s.pred = std::move(pred);
    return {&p};
}
}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds w) {
    return Wait(*this, WaitKind::RealSeconds, Time::realtimeSinceStartup() + w.seconds);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(Until w) {
    return Wait(*this, WaitKind::Until, 0.0, std::move(w.pred));
}
Routine::WaitAwaiter Routine::promise_type::await_transform(While w) {
    return Wait(*this, WaitKind::While, 0.0, std::move(w.pred));
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.state->leaf = p.parent;
        return p.parent;  // the nested step is over: continue the routine that awaited it
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& p = h_.promise();
    p.parent = parent;
    p.state = parent.promise().state;
    p.state->leaf = h_;
    return h_;  // the nested routine's first step runs at once
}

void Routine::await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

RoutineState::~RoutineState() {
    if (root) root.destroy();  // destroys nested frames too: they live in the awaiting frames
}

bool RoutineHandle::IsRunning() const {
    auto s = s_.lock();
    return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() {
    if (auto s = s_.lock()) Scheduler::Main().Stop(*s);
}

RoutineHandle Scheduler::Start(Routine r, Component* owner) {
    auto state = std::make_shared<RoutineState>();
    state->root = state->leaf = r.Release();
    if (!state->root) return {};
    state->root.promise().state = state.get();
    state->owner = owner;
    if (owner) ++owner->routineCount_;
    entries_.push_back(state);
    ++live_;
    Resume(*state);
    return RoutineHandle(state);
}

bool Scheduler::Ready(const RoutineState& s) const {
    if (Time::frameCount() <= s.waitFrame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::timeAsDouble() + kEpsilon >= s.until;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartup() + kEpsilon >= s.until;
        case WaitKind::Until: return s.pred();
        case WaitKind::While: return !s.pred();
    }
    return true;
}

namespace {
// A routine that ended, or was stopped during its step: dropped, its error passed on.
[[gnu::noinline]] void EndStep(Scheduler& scheduler, RoutineState& s, bool finished) {
    std::exception_ptr error = finished ? s.root.promise().error : nullptr;
    s.stopped = false;
    scheduler.Stop(s);
    s.done = true;
    if (error) std::rethrow_exception(error);
}
}  // namespace

void Scheduler::Resume(RoutineState& s) {
    s.running = true;
    s.wait = WaitKind::None;
    if (s.pred) [[unlikely]]
        s.pred = nullptr;
    s.leaf.resume();
    s.running = false;
    const bool finished = s.root.done();
    if (finished || s.stopped) [[unlikely]]
        EndStep(*this, s, finished);
}

void Scheduler::Stop(RoutineState& s) {
    if (s.done || s.stopped) return;
    if (s.running) {  // stopped from inside its own step: finish the step, then drop it
        s.stopped = true;
        return;
    }
    s.done = true;
    if (s.owner) --s.owner->routineCount_;
    s.owner = nullptr;
    s.pred = nullptr;
    --live_;
    anyDone_ = true;
}

void Scheduler::Tick() {
    const size_t n = entries_.size();
    const uint64_t frame = Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = entries_[i].get();
        if (s->done || s->running || frame <= s->waitFrame) continue;
        // Waiting for the next frame is by far the most common case: decided here without a call.
        if (s->wait == WaitKind::NextFrame || Ready(*s)) Resume(*s);
    }
    if (anyDone_) {
        anyDone_ = false;
        std::erase_if(entries_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
    }
}

void Scheduler::StopAllOwnedBy(const Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (auto& s : entries_)
        if (s->owner == owner) Stop(*s);
}

void Scheduler::StopAll() {
    for (auto& s : entries_) Stop(*s);  // frames are freed at the end of the next tick
}

}  // namespace engine
