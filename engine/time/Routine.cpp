#include "engine/time/Routine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Coroutine frames in size classes of whole cache lines, carved from blocks and kept on per-thread
// free lists once freed: the frames of many routines sit packed, each in as few lines as it needs.
// Blocks are never given back; the pool stays as large as the most frames ever alive at once.
// Under AddressSanitizer frames use the ordinary heap, so use after free is still caught.
constexpr size_t kLine = 64;
constexpr size_t kClasses = 8;  // 64 .. 512 bytes
constexpr size_t kBlock = 16 * 1024;
struct FreeFrame {
    FreeFrame* next;
};
thread_local FreeFrame* t_free[kClasses] = {};
thread_local char* t_bump = nullptr;
thread_local size_t t_left = 0;

// Under AddressSanitizer every frame goes to the system allocator, so a use after free of a frame
// is caught. GCC says so with __SANITIZE_ADDRESS__, Clang with __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define FRAMES_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FRAMES_UNDER_ASAN 1
#endif
#endif
#if defined(FRAMES_UNDER_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* NewFrame(size_t size) {
    const size_t c = (size + kLine - 1) / kLine - 1;
    if (!kPooled || c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = t_free[c]) {
        t_free[c] = f->next;
        return f;
    }
    const size_t bytes = (c + 1) * kLine;
    if (t_left < bytes) {
        t_bump = static_cast<char*>(::operator new(kBlock, std::align_val_t(kLine)));
        t_left = kBlock;
    }
    void* p = t_bump;
    t_bump += bytes;
    t_left -= bytes;
    return p;
}

void DeleteFrame(void* p, size_t size) noexcept {
    const size_t c = (size + kLine - 1) / kLine - 1;
    if (!kPooled || c >= kClasses) {
        ::operator delete(p, size);
        return;
    }
    auto* f = static_cast<FreeFrame*>(p);
    f->next = t_free[c];
    t_free[c] = f;
}

// Counts what a step may do that the scheduler must see afterwards (the leaf changed, the routine
// returned or was stopped, another routine was started), so that a step that did none of it costs
// no look at the routine's state.
thread_local uint32_t t_stepEvents = 0;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return NewFrame(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { DeleteFrame(p, size); }

namespace {
Routine::WaitAwaiter Wait(Routine::promise_type& p, WaitKind kind, double until = 0.0,
                          std::function<bool()> pred = {}) {
    RoutineState& s = *p.state();
    s.wait = kind;
    s.until = until;
    ColdOf(s).pred = std::move(pred);
    p.SetLook(true);
    return {};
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
    ++t_stepEvents;
    if (p.parent) {
        p.state()->leaf = p.parent;
        return p.parent;  // the nested step is over: continue the routine that awaited it
    }
    if (RoutineState* s = p.state()) s->flags |= RoutineState::kFinished;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& p = h_.promise();
    p.parent = parent;
    p.SetState(parent.promise().state());
    p.state()->leaf = h_;
    ++t_stepEvents;
    return h_;  // the nested routine's first step runs at once
}

void Routine::await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

RoutineState* RoutineHandle::Live(Scheduler** owner) const {
    auto scheduler = scheduler_.lock();
    if (!scheduler || s_->gen != gen_) return nullptr;
    if (owner) *owner = *scheduler;
    return s_;
}

bool RoutineHandle::IsRunning() const {
    const RoutineState* s = Live();
    return s && !(s->flags & (RoutineState::kDone | RoutineState::kStopped));
}

void RoutineHandle::Stop() {
    Scheduler* owner = nullptr;
    if (RoutineState* s = Live(&owner)) owner->Stop(*s);
}

// A block of the state pool: the states packed together, the rest of each routine beside them. Blocks
// are aligned to their size, so a state finds its block, and its rest, from its own address.
struct alignas(8192) RoutineChunk {
    static constexpr size_t kCount = 64;
    RoutineState hot[kCount];
    RoutineCold cold[kCount];
};
static_assert(sizeof(RoutineChunk) == 8192);

RoutineCold& ColdOf(RoutineState& s) {
    auto* chunk = reinterpret_cast<RoutineChunk*>(reinterpret_cast<uintptr_t>(&s) & ~uintptr_t{alignof(RoutineChunk) - 1});
    return chunk->cold[&s - chunk->hot];
}

Scheduler::Scheduler() : self_(std::make_shared<Scheduler*>(this)) {}

Scheduler::~Scheduler() {
    self_.reset();  // handles read as ended from here on
    for (const Entry& e : entries_)
        if (auto root = ColdOf(*e.state).root) root.destroy();  // nested frames live in the awaiting frames
}

RoutineState& Scheduler::Allocate() {
    if (free_.empty()) {
        chunks_.push_back(std::make_unique<RoutineChunk>());  // states stay put: promises point at them
        RoutineChunk& chunk = *chunks_.back();
        for (size_t k = RoutineChunk::kCount; k-- > 0;) free_.push_back(&chunk.hot[k]);
    }
    RoutineState* s = free_.back();
    free_.pop_back();
    return *s;
}

RoutineHandle Scheduler::Start(Routine r, Component* owner) {
    const Routine::Handle h = r.Release();
    if (!h) return {};
    RoutineState& s = Allocate();
    RoutineCold& cold = ColdOf(s);
    cold.root = s.leaf = h;
    s.flags = 0;
    s.wait = WaitKind::NextFrame;
    s.startFrame = Time::frameCount();
    h.promise().SetState(&s);
    cold.owner = owner;
    if (owner) ++owner->routineCount_;
    const size_t index = entries_.size();
    entries_.push_back({h, &s});
    ++live_;
    RoutineHandle handle(self_, &s, s.gen);
    RoutineState* outer = running_;  // started from inside another routine's step
    if (outer) {
        outer->flags |= RoutineState::kInStep;
        ++t_stepEvents;  // the list the outer step's tick walks may have moved
    }
    Resume(s);
    if (outer) outer->flags &= static_cast<uint8_t>(~RoutineState::kInStep);
    AfterStep(index);
    return handle;
}

bool Scheduler::Ready(const RoutineState& s) const {
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::timeAsDouble() + kEpsilon >= s.until;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartup() + kEpsilon >= s.until;
        case WaitKind::Until: return ColdOf(const_cast<RoutineState&>(s)).pred();
        case WaitKind::While: return !ColdOf(const_cast<RoutineState&>(s)).pred();
    }
    return true;
}

namespace {
// A routine that ended, or was stopped during its step: dropped, its error passed on.
[[gnu::noinline]] void EndStep(Scheduler& scheduler, RoutineState& s) {
    const bool finished = s.flags & RoutineState::kFinished;
    std::exception_ptr error = finished ? ColdOf(s).root.promise().error : nullptr;
    s.flags &= static_cast<uint8_t>(~RoutineState::kStopped);
    scheduler.Stop(s);
    if (error) std::rethrow_exception(error);
}
}  // namespace

// A step ends in a wait (recorded by await_transform; the next frame unless it says otherwise) or
// with the routine. Only routines with no flags set are resumed.
inline void Scheduler::Resume(RoutineState& s) {
    RoutineState* outer = running_;
    running_ = &s;
    s.leaf.resume();
    running_ = outer;
}

// After a step that may have changed the routine's leaf or ended it.
[[gnu::noinline]] void Scheduler::AfterStep(size_t index) {
    RoutineState& s = *entries_[index].state;
    entries_[index].leaf = s.leaf;
    if (s.flags & (RoutineState::kFinished | RoutineState::kStopped)) EndStep(*this, s);
}

// Whether the routine's wait is over, asked as part of its step: a predicate that stops its own
// routine stops it as from inside the step (the predicate, still running, is not freed under it, and
// the routine ends there without being resumed).
[[gnu::noinline]] bool Scheduler::ReadyInStep(RoutineState& s) {
    bool ready;
    {
        struct Stepping {
            RoutineState*& running;
            ~Stepping() { running = nullptr; }  // also when the predicate throws
        } stepping{running_};
        running_ = &s;
        ready = Ready(s);
    }
    if (s.flags & RoutineState::kStopped) {
        EndStep(*this, s);
        return false;
    }
    return ready;
}

void Scheduler::Stop(RoutineState& s) {
    if (s.flags & (RoutineState::kDone | RoutineState::kStopped)) return;
    RoutineCold& cold = ColdOf(s);
    if (cold.owner) --cold.owner->routineCount_;  // at once: the owner may be freed before the step ends
    cold.owner = nullptr;
    if (&s == running_ || (s.flags & RoutineState::kInStep)) {  // from inside its own step: finish it, then drop it
        s.flags |= RoutineState::kStopped;
        ++t_stepEvents;
        return;
    }
    s.flags |= RoutineState::kDone;
    s.leaf.promise().SetLook(true);  // the frames live until the next tick frees them
    cold.pred = nullptr;
    --live_;
    anyDone_ = true;
}

void Scheduler::Tick() {
    const uint64_t frame = Time::frameCount();
    if (frame != tickedFrame_) {  // a second tick in one frame only frees what ended
        tickedFrame_ = frame;
        // Routines started in this frame (the tail: entries are in start order) wait into the next.
        size_t n = entries_.size();
        while (n > 0 && entries_[n - 1].state->startFrame == frame) --n;
        // Between two steps nothing runs but this loop, so `running_` is left as it is after a step
        // that changed nothing, and cleared before anything else. The list moves only with a start,
        // which counts as a step event.
        const Entry* list = entries_.data();
        const Entry* end = list + n;
        const auto reload = [&](const Entry*& at) {
            const size_t k = static_cast<size_t>(at - list);
            list = entries_.data();
            end = list + n;
            at = list + k;
        };
        for (const Entry* p = list; p != end; ++p) {
            const Entry e = *p;
            if (!e.leaf.promise().look()) [[likely]] {  // waits for the next frame: resumed unseen
                const uint32_t events = t_stepEvents;
                running_ = e.state;
                Routine::Handle leaf = e.leaf;  // (a copy: some libraries' resume is not const)
                leaf.resume();
                if (t_stepEvents != events) {
                    running_ = nullptr;
                    AfterStep(static_cast<size_t>(p - list));
                    reload(p);
                }
                continue;
            }
            running_ = nullptr;
            RoutineState& s = *e.state;
            if (s.flags) continue;  // ended
            const bool ready = ReadyInStep(s);
            reload(p);  // (a predicate may start routines)
            if (!ready) continue;
            if (auto& pred = ColdOf(s).pred) pred = nullptr;
            s.wait = WaitKind::NextFrame;
            e.leaf.promise().SetLook(false);
            Resume(s);
            AfterStep(static_cast<size_t>(p - list));
            reload(p);
        }
        running_ = nullptr;
    }
    if (anyDone_) FreeEnded();
}

void Scheduler::FreeEnded() {
    anyDone_ = false;
    std::vector<RoutineState*> ended;
    std::erase_if(entries_, [&ended](const Entry& e) {
        if (!e.state->done()) return false;
        ended.push_back(e.state);
        return true;
    });
    // Frames are destroyed only now, with the list consistent: their locals' destructors may start or
    // stop routines.
    for (RoutineState* s : ended) {
        Routine::Handle root = std::exchange(ColdOf(*s).root, {});
        s->leaf = {};
        ++s->gen;
        if (root) root.destroy();
        free_.push_back(s);
    }
}

void Scheduler::StopAllOwnedBy(const Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (ColdOf(*entries_[i].state).owner == owner) Stop(*entries_[i].state);
}

void Scheduler::StopAll() {
    for (size_t i = 0; i < entries_.size(); ++i) Stop(*entries_[i].state);  // frames are freed at the end of the next tick
}

}  // namespace engine
