// The tweens of one world: contiguous slots updated once per frame in the tween phase. Internal to
// the tween layer; game code uses Tween, Sequence and Tweens.
//
// Hot data lives in the slot (times, ease, start and end value, the node); callbacks, accessors, path
// samples and sequence lines live in a cold block allocated only for the tweens that need one. Built-in
// node properties are applied through a switch, so a plain move costs no std::function call per frame.
// Slots are freed only after the update, so a callback may kill or create tweens (its own included).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine::tween_detail {

enum class Kind : uint8_t {
    Timer,  // time and callbacks only (delayed calls)
    Sequence,
    LocalPos, WorldPos, LocalX, LocalY, LocalZ, WorldX, WorldY, WorldZ,
    LocalScale, ScaleX, ScaleY, ScaleZ,
    LocalRotQuat, WorldRotQuat, LocalRotEuler, WorldRotEuler,
    LocalPath, WorldPath,
    Accessor,  // getter / setter of a plain value
    Value,     // from -> to into a callback
};

enum class State : uint8_t { Free, Alive, Dead };

// Reads and writes a plain value as a vec4 (float, int, vec2, vec3 or vec4 behind it).
struct Accessor {
    virtual ~Accessor() = default;
    virtual glm::vec4 Get() const = 0;
    virtual void Set(const glm::vec4& v) = 0;
};

struct SeqItem {
    uint32_t index = 0, gen = 0;  // the placed tween (unused for callbacks)
    float start = 0.f, span = 0.f;
    std::function<void()> callback;  // set for callback items
    bool fired = false;              // callback fired / tween completed in this loop
    float lastPos = -1.f;            // where the placed tween was last put (-1: never)
};

struct Cold {
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::unique_ptr<Accessor> accessor;
    std::function<void(float)> onValue;
    // paths
    PathType pathType = PathType::CatmullRom;
    std::vector<glm::vec3> waypoints, samples;
    std::vector<float> distances;
    float length = 0.f;
    int hint = 0;
    // sequences
    std::vector<SeqItem> items;
    float lastStart = 0.f;
};

// Owns a slot's cold part. A plain pointer keeps Slot standard-layout under every standard library
// (libstdc++'s unique_ptr is not, under Clang), which the offsetof reads of the update rely on.
class ColdPtr {
public:
    ColdPtr() = default;
    ColdPtr(ColdPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ColdPtr& operator=(ColdPtr&& o) noexcept {
        if (this != &o) {
            delete p_;
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ColdPtr& operator=(std::unique_ptr<Cold> u) noexcept {
        delete p_;
        p_ = u.release();
        return *this;
    }
    ~ColdPtr() { delete p_; }
    // Hands the cold part over (to be freed outside the slot array).
    operator std::unique_ptr<Cold>() && { return std::unique_ptr<Cold>(std::exchange(p_, nullptr)); }
    explicit operator bool() const { return p_ != nullptr; }
    Cold* get() const { return p_; }
    Cold& operator*() const { return *p_; }
    Cold* operator->() const { return p_; }

private:
    Cold* p_ = nullptr;
};

// One tween. The first cache line holds all the update reads of the most common tweens (plain moves
// of a position or of one axis: default ease, scaled time, no update callback), loop ends included,
// but their node's position.
struct alignas(64) Slot {
    // --- read by the fast paths of the update ---
    // Running steadily (alive, on its own, started, delay over, not paused, no loop step pending).
    // The first five bytes are also read as one word (HeadWord) to spot a plain move.
    bool fast = false;
    Kind kind = Kind::Timer;
    Ease ease = kDefaultEase;
    bool hasOnUpdate = false;  // the cold block holds an update callback: the fast path need not look
    bool unscaled = false;
    bool yoyo = false;  // loopType is Yoyo (set with `fast`)
    bool hasCold = false;  // `cold` is set
    uint8_t headPad[1] = {};
    float elapsed = 0.f;  // into the current loop
    float duration = 0.f;  // one loop (speed-based: the speed until started)
    // A running plain move at `elapsed` = u into its loop of duration d is at
    //   moveFrom + moveCurve * (u - rootA) * (u - rootB),
    // the default ease (OutQuad) folded in: moveCurve = -(to - from) / d^2, and the roots are 0 and 2d
    // running forwards, d and -d running back in a yoyo. Both vectors are read as four floats (Lanes),
    // the fourth lane being whatever follows.
    glm::vec3 moveFrom{0.f}, moveCurve{0.f};
    float rootA = 0.f, rootB = 0.f;  // rootA is 0 exactly when the loop runs forwards (any tween)
    int32_t loops = 1;
    int32_t loopIndex = 0;  // loops completed
    Node* node = nullptr;
    // --- the rest ---
    float invDuration = 0.f;
    float timeScale = 1.f;
    std::shared_ptr<bool> alive;  // lifetime of the target, when it is an engine object
    State state = State::Free;
    LoopType loopType = LoopType::Restart;
    bool paused = false, started = false, speedBased = false, relative = false;
    bool hasFrom = false;  // the start value was given, not read
    uint32_t gen = 1;
    int32_t owner = -1;  // index of the sequence holding this tween
    float delay = 0.f, delayDone = 0.f;
    glm::vec4 from{0.f}, to{0.f};
    const void* target = nullptr;
    uint64_t bornFrame = 0;
    ColdPtr cold;
    Cold& C() {
        if (!cold) cold = std::make_unique<Cold>();
        hasCold = true;
        return *cold;
    }
    void SetAlive(std::shared_ptr<bool> token) { alive = std::move(token); }
};

#if UINTPTR_MAX > 0xFFFFFFFFu
static_assert(sizeof(Slot) == 192);
#endif
// With 4-byte pointers (WebAssembly) the node ends the first cache line 4 bytes early.
static_assert(std::is_standard_layout_v<Slot> && offsetof(Slot, fast) == 0 && offsetof(Slot, kind) == 1 &&
              offsetof(Slot, ease) == 2 && offsetof(Slot, hasOnUpdate) == 3 && offsetof(Slot, unscaled) == 4 &&
              offsetof(Slot, moveCurve) + 16 <= 64 && offsetof(Slot, node) + sizeof(Node*) <= 64 &&
              offsetof(Slot, node) + 8 == 64);

// The three floats at `offset` in the slot and the one after them, as one vector.
inline glm::vec4 Lanes(const Slot& s, size_t offset) {
    glm::vec4 v;
    std::memcpy(&v, reinterpret_cast<const char*>(&s) + offset, sizeof v);
    return v;
}

// fast, kind, ease, hasOnUpdate and unscaled of a slot as one word (bytes 5 to 7, yoyo, hasCold and
// padding, are shifted out).
inline uint64_t HeadWord(const Slot& s) {
    uint64_t w;
    std::memcpy(&w, &s, sizeof w);
    return w << 24;
}
// The same word from its fields, as a little-endian load of the slot sees them (x86 and
// WebAssembly both are; the browser build's library has no std::bit_cast).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
constexpr uint64_t HeadWord(bool fast, Kind kind, Ease ease, bool hasOnUpdate, bool unscaled) {
    const auto byte = [](auto v, int at) { return static_cast<uint64_t>(static_cast<uint8_t>(v)) << (8 * at); };
    return (byte(fast, 0) | byte(kind, 1) | byte(ease, 2) | byte(hasOnUpdate, 3) | byte(unscaled, 4)) << 24;
}

class Store : public std::enable_shared_from_this<Store> {
public:
    static constexpr float kEpsilon = 1e-5f;

    ~Store();
    Slot* Get(uint32_t index, uint32_t gen) {
        return index < slots_.size() && slots_[index].gen == gen && slots_[index].state == State::Alive
                   ? &slots_[index]
                   : nullptr;
    }
    uint32_t Create(Kind kind);
    Tween Handle(uint32_t index);
    Sequence SequenceHandle(uint32_t index);
    Slot& At(uint32_t index) { return slots_[index]; }

    void Update();
    void Kill(uint32_t index, bool complete);
    int KillKey(const void* key, bool complete);
    int CountKey(const void* key) const;
    int PauseKey(const void* key, bool pause);
    int KillAll(bool complete);
    int ActiveCount() const;
    bool TopPaused(uint32_t index) const;

    enum class Place { Append, Join, Insert, Prepend };
    void PlaceTween(uint32_t seq, Tween t, Place how, float at);
    void PlaceInterval(uint32_t seq, float seconds, bool prepend);
    void PlaceCallback(uint32_t seq, std::function<void()> fn, float at, bool append);
    float SequenceDuration(const Slot& s) const;

private:
    using Callback = std::function<void()> Cold::*;
    void Fire(uint32_t index, Callback which);
    void Advance(uint32_t index, float dt);
    bool Startup(uint32_t index);  // false when the tween died on the way
    void Render(uint32_t index, int loop, float t);
    void RenderSequence(uint32_t index, int loop, float t);
    void GotoChild(uint32_t index, float position, bool& completedFlag);
    void Finish(uint32_t index, bool completed);
    void ResetItems(uint32_t seq);
    float Span(const Slot& s) const;
    void Sweep();

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    int depth_ = 0;
    bool anyDead_ = false;
    uint64_t seenFreed_ = ~uint64_t{0};  // Node::freedCount() when the last update began
};

// The per-world owner of the store; its system runs the store in Phase::Tweens.
class Runner : public WorldService {
public:
    explicit Runner(World& world);
    ~Runner() override;
    Store& store() { return *store_; }

private:
    World& world_;
    World::SystemId system_ = 0;
    std::shared_ptr<Store> store_;
};

Store& CurrentStore();

}  // namespace engine::tween_detail
