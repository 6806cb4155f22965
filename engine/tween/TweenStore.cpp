#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/CatmullRom.h"
#include "engine/tween/EaseCurves.h"
#include "engine/time/Time.h"

namespace engine::tween_detail {

namespace {
glm::vec3 V3(const glm::vec4& v) { return glm::vec3(v); }
glm::vec4 V4(const glm::vec3& v) { return glm::vec4(v, 0.f); }
glm::quat Q(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 V4(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }
float Mix(float a, float b, float e) { return a + (b - a) * e; }

bool IsNodeKind(Kind k) { return k >= Kind::LocalPos && k <= Kind::WorldPath; }

// Whether the update may take the fast path for this slot from now on, and what it needs for it.
void MarkFast(Slot& s) {
    s.fast = s.state == State::Alive && s.owner < 0 && !s.paused && s.started && s.delayDone >= s.delay &&
             s.kind != Kind::Sequence && s.loopType != LoopType::Incremental && s.duration > Store::kEpsilon &&
             s.timeScale == 1.f;
    s.yoyo = s.loopType == LoopType::Yoyo;
    const bool backward = s.yoyo && (s.loopIndex & 1);
    s.rootA = backward ? s.duration : 0.f;
    s.rootB = backward ? -s.duration : 2.f * s.duration;
    s.moveFrom = glm::vec3(s.from);
    s.moveCurve = (s.moveFrom - glm::vec3(s.to)) / (s.duration * s.duration);
}

// Moves a running tween on by `dt`: within its loop, or into the next loop when that is all the step
// does (more loops to go, one loop end passed, nothing to call). Reads only the slot's first line.
// False, changing nothing, leaves the step to Advance (which also does all this, slower).
[[gnu::always_inline]] inline bool StepRunning(Slot& s, float dt) {
    const float el = s.elapsed + dt;
    if (el + Store::kEpsilon < s.duration) [[likely]] {
        s.elapsed = el;
        return true;
    }
    if (s.hasCold || (s.loops >= 0 && s.loopIndex + 1 >= s.loops)) return false;
    const float rest = el - s.duration;
    if (!(rest + Store::kEpsilon < s.duration)) return false;  // more loop ends (or a held clock's NaN)
    s.elapsed = std::max(0.f, rest);
    ++s.loopIndex;
    if (s.yoyo) {
        s.rootA = s.duration - s.rootA;  // 0, 2d <-> d, -d
        s.rootB = s.duration - s.rootB;
    }
    return true;
}

// The quaternion interpolation that also carries overshooting eases (Back, Elastic) past the end.
glm::quat Slerp(glm::quat a, glm::quat b, float e) {
    float c = glm::dot(a, b);
    if (c < 0.f) {
        b = -b;
        c = -c;
    }
    if (c > 0.9995f) return glm::normalize(a + (b - a) * e);
    const float theta = std::acos(std::min(c, 1.f));
    const float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.f - e) * theta) / s) + b * (std::sin(e * theta) / s));
}

// The value of the property the tween drives, read at start.
glm::vec4 ReadNode(Kind k, const Node& n) {
    switch (k) {
        case Kind::LocalPos: return V4(n.localPosition());
        case Kind::WorldPos: return V4(n.position());
        case Kind::LocalX: return glm::vec4(n.localPosition().x);
        case Kind::LocalY: return glm::vec4(n.localPosition().y);
        case Kind::LocalZ: return glm::vec4(n.localPosition().z);
        case Kind::WorldX: return glm::vec4(n.position().x);
        case Kind::WorldY: return glm::vec4(n.position().y);
        case Kind::WorldZ: return glm::vec4(n.position().z);
        case Kind::LocalScale: return V4(n.localScale());
        case Kind::ScaleX: return glm::vec4(n.localScale().x);
        case Kind::ScaleY: return glm::vec4(n.localScale().y);
        case Kind::ScaleZ: return glm::vec4(n.localScale().z);
        case Kind::LocalRotQuat: return V4(n.localRotation());
        case Kind::WorldRotQuat: return V4(n.rotation());
        case Kind::LocalRotEuler: return V4(n.localEulerAngles());
        case Kind::WorldRotEuler: return V4(n.eulerAngles());
        default: return glm::vec4(0.f);
    }
}
// `p` with one axis replaced. The axis is a constant in each case, so `p` stays in a register:
// indexing it by a variable axis would go through memory, and reading the vector back after a
// one-float store there stalls the load (seen as the costliest line of single-axis moves).
inline glm::vec3 WithAxis(glm::vec3 p, int axis, float v) {
    switch (axis) {
        case 0: p.x = v; break;
        case 1: p.y = v; break;
        default: p.z = v; break;
    }
    return p;
}

[[gnu::always_inline]] inline void Apply(Slot& s, const glm::vec4& a, const glm::vec4& b, float e) {
    Node* n = s.node;
    switch (s.kind) {
        // Whole positions are blended in four lanes and stored in one go (the fourth lane is not
        // part of the position), so the vector never takes a trip through memory.
        case Kind::LocalPos: n->SetLocalPositionPadded(a + (b - a) * e); break;
        case Kind::WorldPos:
            if (n->parent())
                n->SetPosition(V3(a) + (V3(b) - V3(a)) * e);
            else
                n->SetLocalPositionPadded(a + (b - a) * e);  // a root's world position is its local one
            break;
        case Kind::WorldX:
        case Kind::WorldY:
        case Kind::WorldZ:
            if (n->parent()) {
                const int axis = static_cast<int>(s.kind) - static_cast<int>(Kind::WorldX);
                n->SetPosition(WithAxis(n->position(), axis, Mix(a.x, b.x, e)));
                break;
            }
            [[fallthrough]];  // a root's world position is its local one
        case Kind::LocalX:
        case Kind::LocalY:
        case Kind::LocalZ: {
            const int axis = (static_cast<int>(s.kind) - static_cast<int>(Kind::LocalX)) % 3;
            n->SetLocalPosition(WithAxis(n->localPosition(), axis, Mix(a.x, b.x, e)));
            break;
        }
        case Kind::LocalScale: n->SetLocalScale(V3(a) + (V3(b) - V3(a)) * e); break;
        case Kind::ScaleX:
        case Kind::ScaleY:
        case Kind::ScaleZ: {
            const int axis = static_cast<int>(s.kind) - static_cast<int>(Kind::ScaleX);
            n->SetLocalScale(WithAxis(n->localScale(), axis, Mix(a.x, b.x, e)));
            break;
        }
        case Kind::LocalRotQuat: n->SetLocalRotation(Slerp(Q(a), Q(b), e)); break;
        case Kind::WorldRotQuat: n->SetRotation(Slerp(Q(a), Q(b), e)); break;
        case Kind::LocalRotEuler: n->SetLocalEulerAngles(V3(a) + (V3(b) - V3(a)) * e); break;
        case Kind::WorldRotEuler: n->SetEulerAngles(V3(a) + (V3(b) - V3(a)) * e); break;
        case Kind::LocalPath:
        case Kind::WorldPath: {
            Cold& c = *s.cold;
            const glm::vec3 p = PolylinePointAt(c.samples, c.distances, e * c.length, &c.hint);
            if (s.kind == Kind::LocalPath)
                n->SetLocalPosition(p);
            else
                n->SetPosition(p);
            break;
        }
        case Kind::Accessor: s.cold->accessor->Set(a + (b - a) * e); break;
        case Kind::Value: s.cold->onValue(Mix(a.x, b.x, e)); break;
        case Kind::Timer:
        case Kind::Sequence: break;
    }
}

}  // namespace

Store::~Store() {
    // Free the callbacks outside the slot array: their captures may reach back into tweens.
    std::vector<std::unique_ptr<Cold>> colds;
    for (auto& s : slots_) {
        s.state = State::Dead;
        if (s.cold) colds.push_back(std::move(s.cold));
    }
    colds.clear();
}

uint32_t Store::Create(Kind kind) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[i];
    const uint32_t gen = s.gen;
    s = Slot{};
    s.gen = gen;
    s.state = State::Alive;
    s.kind = kind;
    s.bornFrame = Time::frameCount();
    return i;
}

Tween Store::Handle(uint32_t index) { return Tween(weak_from_this(), index, slots_[index].gen); }
Sequence Store::SequenceHandle(uint32_t index) { return Sequence(weak_from_this(), index, slots_[index].gen); }

// --- frame update ---------------------------------------------------------------------------------

namespace {
// The default ease (OutQuad), as EaseInside computes it.
static_assert(kDefaultEase == Ease::OutQuad);
[[gnu::always_inline]] inline float DefaultEase(float t) { return 1.f - (1.f - t) * (1.f - t); }

// The ease of a running tween; the default one is decided without the table.
[[gnu::always_inline]] inline float FastEase(Ease ease, float t) {
    if (ease == kDefaultEase) return DefaultEase(t);
    return ease_detail::EaseInside(ease, t);
}
}  // namespace

void Store::Update() {
    const float sdt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // The fast path's step by `unscaled`. A held clock's step is NaN: it fails the fast path's test
    // of the loop end and is turned away below, so the common case costs one comparison.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float fastDt[2] = {sdt > 0.f ? sdt : nan, udt > 0.f ? udt : nan};
    const uint64_t frame = Time::frameCount();
    // A plain move's node is known alive while no node was freed since the last update began (every
    // tween became fast after a check of its target). Checked again after every call out of the loop;
    // once a node was freed, no slot is taken for a plain move and every fast one checks its target.
    const uint64_t freedAtStart = Node::freedCount();
    bool nodesFreed = freedAtStart != seenFreed_;
    seenFreed_ = freedAtStart;
    // Plain moves: running moves of a node's position, whole or along one axis, in scaled time with
    // the default ease and no update callback, the most common tweens of all. Told by the head word
    // with the kind left out (read as zero); a value no slot has once a node was freed.
    static_assert(static_cast<int>(Kind::Timer) == 0);
    constexpr uint64_t kKindByte = HeadWord(false, static_cast<Kind>(0xFF), Ease{}, false, false);
    uint64_t plainMove = nodesFreed ? ~uint64_t{0} : HeadWord(true, Kind::Timer, kDefaultEase, false, false);
    ++depth_;
    const size_t n = slots_.size();  // tweens made during this update start next frame
    Slot* first = slots_.data();
    // After a call that may have run callbacks (which may make tweens or free nodes): the array may
    // have moved.
    auto reload = [&](Slot*& at) {
        const size_t k = static_cast<size_t>(at - first);
        first = slots_.data();
        at = first + k;
        nodesFreed = nodesFreed || Node::freedCount() != freedAtStart;
        if (nodesFreed) plainMove = ~uint64_t{0};
    };
    for (Slot* p = first; p != first + n; ++p) {
        Slot& s = *p;
        const auto i = [&] { return static_cast<uint32_t>(p - first); };  // for the calls only
        if ((HeadWord(s) & ~kKindByte) == plainMove) [[likely]] {  // (implies fast)
            // Moves of a local position and world moves of a root (the same thing). Their curve,
            // with the ease folded in, is moveFrom + moveCurve * (u - rootA) * (u - rootB) in every
            // lane (one-axis moves hold their axis in all of them). Within a loop nothing but an
            // update callback could be due, and the head word says there is none; a loop end with
            // callbacks (any cold block) is refused by StepRunning, and it, any other kind and a
            // parented world move go on to the general fast path.
            static_assert(static_cast<int>(Kind::LocalPos) + 1 == static_cast<int>(Kind::WorldPos) &&
                          static_cast<int>(Kind::WorldPos) + 1 == static_cast<int>(Kind::LocalX) &&
                          static_cast<int>(Kind::LocalX) + 3 == static_cast<int>(Kind::WorldX) &&
                          static_cast<int>(Kind::WorldX) + 2 == static_cast<int>(Kind::WorldZ));
            const unsigned move = static_cast<unsigned>(s.kind) - static_cast<unsigned>(Kind::LocalPos);
            const bool world = move == 1 || move >= 5;  // WorldPos, WorldX..Z
            if (move < 8 && (!world || !s.node->parent()) && StepRunning(s, fastDt[0])) [[likely]] {
                const float u = s.elapsed;
                const glm::vec4 v = Lanes(s, offsetof(Slot, moveFrom)) +
                                    Lanes(s, offsetof(Slot, moveCurve)) * ((u - s.rootA) * (u - s.rootB));
                if (move < 2)
                    s.node->SetLocalPositionPadded(v);
                else
                    s.node->SetLocalPosition(WithAxis(s.node->localPosition(), static_cast<int>(move - 2) % 3, v.x));
                continue;
            }
        }
        if (s.fast) {  // no call but the node's setter
            // A node target is alive while no node was freed (as for plain moves above); any other
            // target is asked.
            if (s.alive && (nodesFreed || !s.node) && !*s.alive) [[unlikely]] {
                Finish(i(), false);
                reload(p);
                continue;
            }
            if (StepRunning(s, fastDt[s.unscaled])) {
                const float forward = s.elapsed * s.invDuration;
                const float t = s.rootA == 0.f ? forward : 1.f - forward;
                const float e = FastEase(s.ease, t);
                Apply(s, s.from, s.to, e);
                reload(p);  // an accessor or value callback may make tweens
                if (p->hasOnUpdate) {
                    Fire(i(), &Cold::onUpdate);
                    reload(p);
                }
                continue;
            }
            const float dt = s.unscaled ? udt : sdt;
            if (dt <= 0.f) continue;
            Advance(i(), dt);
            reload(p);
            continue;
        }
        if (s.state != State::Alive || s.owner >= 0 || s.paused || s.bornFrame == frame) continue;
        if (s.alive && !*s.alive) {
            Finish(i(), false);
            reload(p);
            continue;
        }
        const float dt = (s.unscaled ? udt : sdt) * s.timeScale;
        if (dt <= 0.f) continue;  // a held clock holds the tween, its start included
        Advance(i(), dt);
        reload(p);
    }
    --depth_;
    if (anyDead_ && depth_ == 0) Sweep();
}

void Store::Advance(uint32_t i, float dt) {
    {
        Slot& s = slots_[i];
        if (s.delayDone < s.delay) {
            s.delayDone += dt;
            if (s.delayDone + kEpsilon < s.delay) return;
            dt = std::max(0.f, s.delayDone - s.delay);
            s.delayDone = s.delay;
        }
    }
    if (!slots_[i].started && !Startup(i)) return;
    Slot& s = slots_[i];
    const float dur = s.kind == Kind::Sequence ? SequenceDuration(s) : s.duration;
    s.elapsed += dt;
    if (s.elapsed + kEpsilon < dur) {
        Render(i, s.loopIndex, s.elapsed / dur);
        Fire(i, &Cold::onUpdate);
        MarkFast(slots_[i]);
        return;
    }
    // One or more loop ends passed in this step.
    for (;;) {
        Slot& c = slots_[i];
        if (c.state != State::Alive) return;
        if (dur > kEpsilon && c.elapsed + kEpsilon < dur) break;
        if (c.loops >= 0 && c.loopIndex + 1 >= c.loops) {
            Render(i, c.loopIndex, 1.f);
            Fire(i, &Cold::onUpdate);
            Fire(i, &Cold::onStepComplete);
            if (slots_[i].state == State::Alive) Finish(i, true);
            return;
        }
        if (dur <= kEpsilon) {  // an endless loop of no length: one loop per frame
            c.elapsed = 0.f;
            ++c.loopIndex;
            Render(i, c.loopIndex - 1, 1.f);
            Fire(i, &Cold::onStepComplete);
            return;
        }
        c.elapsed = std::max(0.f, c.elapsed - dur);
        ++c.loopIndex;
        if (c.kind == Kind::Sequence) {
            RenderSequence(i, c.loopIndex - 1, 1.f);  // the previous loop's line plays to its end
            ResetItems(i);
        }
        Fire(i, &Cold::onStepComplete);
    }
    if (slots_[i].state != State::Alive) return;
    Render(i, slots_[i].loopIndex, slots_[i].elapsed / dur);
    Fire(i, &Cold::onUpdate);
    MarkFast(slots_[i]);
}

bool Store::Startup(uint32_t i) {
    {
        Slot& s = slots_[i];
        s.started = true;
        if (IsNodeKind(s.kind)) {
            if (!s.node || (s.alive && !*s.alive)) {
                Finish(i, false);
                return false;
            }
            if (s.kind == Kind::LocalPath || s.kind == Kind::WorldPath) {
                Cold& c = s.C();
                std::vector<glm::vec3> pts;
                pts.reserve(c.waypoints.size() + 1);
                pts.push_back(s.kind == Kind::LocalPath ? s.node->localPosition() : s.node->position());
                pts.insert(pts.end(), c.waypoints.begin(), c.waypoints.end());
                if (s.relative)
                    for (size_t k = 1; k < pts.size(); ++k) pts[k] += pts[0];
                c.samples = c.pathType == PathType::CatmullRom ? SampleCatmullRom(pts, kPathSamplesPerSegment) : pts;
                c.distances = PolylineDistances(c.samples);
                c.length = c.distances.empty() ? 0.f : c.distances.back();
                c.hint = 0;
            } else {
                if (!s.hasFrom) s.from = ReadNode(s.kind, *s.node);
                if (s.relative) {
                    if (s.kind == Kind::LocalRotQuat || s.kind == Kind::WorldRotQuat)
                        s.to = V4(Q(s.from) * Q(s.to));
                    else
                        s.to = s.from + s.to;
                }
            }
        } else if (s.kind == Kind::Accessor) {
            if (!s.hasFrom) {
                const glm::vec4 v = s.cold->accessor->Get();  // a getter may make tweens: re-fetch the slot
                slots_[i].from = v;
            }
            Slot& a = slots_[i];
            if (a.relative) a.to = a.from + a.to;
        } else if (s.kind == Kind::Value && s.relative) {
            s.to = s.from + s.to;
        }
    }
    {
        Slot& s = slots_[i];
        if (s.speedBased && s.owner < 0) {
            const float speed = s.duration;
            float distance = 0.f;
            switch (s.kind) {
                case Kind::LocalPath:
                case Kind::WorldPath: distance = s.cold->length; break;
                case Kind::LocalRotQuat:
                case Kind::WorldRotQuat:
                    distance = glm::degrees(glm::angle(Q(s.from) * glm::inverse(Q(s.to))));
                    if (distance > 180.f) distance = 360.f - distance;
                    break;
                case Kind::Timer:
                case Kind::Sequence: distance = speed; break;  // no distance: the number stays a duration
                case Kind::LocalX:
                case Kind::LocalY:
                case Kind::LocalZ:
                case Kind::WorldX:
                case Kind::WorldY:
                case Kind::WorldZ:
                case Kind::ScaleX:
                case Kind::ScaleY:
                case Kind::ScaleZ: distance = std::fabs(s.to.x - s.from.x); break;  // one axis, held in every lane
                default: distance = glm::length(s.to - s.from); break;
            }
            s.duration = speed > 0.f ? distance / speed : 0.f;
        }
        s.invDuration = s.duration > 0.f ? 1.f / s.duration : 0.f;
    }
    Fire(i, &Cold::onStart);
    return slots_[i].state == State::Alive;
}

void Store::Render(uint32_t i, int loop, float t) {
    Slot& s = slots_[i];
    if (s.kind == Kind::Sequence) {
        RenderSequence(i, loop, t);
        return;
    }
    if (s.kind == Kind::Timer) return;
    if (s.loopType == LoopType::Yoyo && (loop & 1)) t = 1.f - t;
    const float e = ease_detail::EaseCurve(s.ease, t);
    if (s.loopType == LoopType::Incremental && loop > 0 && s.kind != Kind::LocalRotQuat &&
        s.kind != Kind::WorldRotQuat && s.kind != Kind::LocalPath && s.kind != Kind::WorldPath) {
        const glm::vec4 step = (s.to - s.from) * static_cast<float>(loop);
        Apply(s, s.from + step, s.to + step, e);
    } else {
        Apply(s, s.from, s.to, e);
    }
}

void Store::Fire(uint32_t i, Callback which) {
    Cold* c = slots_[i].cold.get();  // stays allocated until the sweep, even if the tween dies now
    if (c && c->*which) (c->*which)();
}

void Store::Finish(uint32_t i, bool completed) {
    Slot& s = slots_[i];
    if (s.state != State::Alive) return;
    s.state = State::Dead;
    s.fast = false;
    anyDead_ = true;
    if (s.kind == Kind::Sequence && s.cold) {
        for (size_t k = 0; k < slots_[i].cold->items.size(); ++k) {
            const SeqItem& it = slots_[i].cold->items[k];
            const uint32_t ci = it.index, cg = it.gen;
            if (!it.callback && Get(ci, cg)) Finish(ci, false);
        }
    }
    if (completed) Fire(i, &Cold::onComplete);
    Fire(i, &Cold::onKill);
}

void Store::Kill(uint32_t i, bool complete) {
    ++depth_;  // nothing is freed while a callback of this kill may still run
    if (slots_[i].state == State::Alive) {
        if (!complete) {
            Finish(i, false);
        } else if (slots_[i].started || Startup(i)) {
            Slot& s = slots_[i];
            s.delayDone = s.delay;
            const int last = s.loops >= 0 ? std::max(0, s.loops - 1) : s.loopIndex;
            s.loopIndex = last;
            s.elapsed = s.kind == Kind::Sequence ? SequenceDuration(s) : s.duration;
            Render(i, last, 1.f);
            Fire(i, &Cold::onUpdate);
            if (slots_[i].state == State::Alive) Finish(i, true);
        }
    }
    --depth_;
    if (anyDead_ && depth_ == 0) Sweep();
}

void Store::Sweep() {
    anyDead_ = false;
    std::vector<std::unique_ptr<Cold>> colds;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.state != State::Dead) continue;
        if (s.cold) colds.push_back(std::move(s.cold));
        s.hasCold = false;
        s.SetAlive(nullptr);
        s.node = nullptr;
        s.target = nullptr;
        s.state = State::Free;
        ++s.gen;
        free_.push_back(i);
    }
    ++depth_;  // callbacks freed here may kill tweens; their slots are swept next time
    colds.clear();
    --depth_;
}

// --- by target ----------------------------------------------------------------------------------

int Store::KillKey(const void* key, bool complete) {
    if (!key) return 0;
    int count = 0;
    ++depth_;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.state != State::Alive || s.target != key) continue;
        uint32_t top = i;
        while (slots_[top].owner >= 0) top = static_cast<uint32_t>(slots_[top].owner);
        if (slots_[top].state != State::Alive) continue;
        Kill(top, complete);
        ++count;
    }
    --depth_;
    if (anyDead_ && depth_ == 0) Sweep();
    return count;
}

int Store::CountKey(const void* key) const {
    if (!key) return 0;
    int count = 0;
    for (const Slot& s : slots_)
        if (s.state == State::Alive && s.target == key) ++count;
    return count;
}

int Store::PauseKey(const void* key, bool pause) {
    if (!key) return 0;
    int count = 0;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].state != State::Alive || slots_[i].target != key) continue;
        uint32_t top = i;
        while (slots_[top].owner >= 0) top = static_cast<uint32_t>(slots_[top].owner);
        slots_[top].paused = pause;
        if (pause) slots_[top].fast = false;
        ++count;
    }
    return count;
}

int Store::KillAll(bool complete) {
    int count = 0;
    ++depth_;
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state == State::Alive && slots_[i].owner < 0) {
            Kill(i, complete);
            ++count;
        }
    --depth_;
    if (anyDead_ && depth_ == 0) Sweep();
    return count;
}

int Store::ActiveCount() const {
    int count = 0;
    for (const Slot& s : slots_)
        if (s.state == State::Alive && s.owner < 0) ++count;
    return count;
}

bool Store::TopPaused(uint32_t i) const {
    while (slots_[i].owner >= 0) {
        if (slots_[i].paused) return true;
        i = static_cast<uint32_t>(slots_[i].owner);
    }
    return slots_[i].paused;
}

// --- sequences -----------------------------------------------------------------------------------

float Store::Span(const Slot& s) const {
    const float one = s.kind == Kind::Sequence ? SequenceDuration(s) : s.duration;
    return s.delay + one * static_cast<float>(std::max(1, s.loops));
}

float Store::SequenceDuration(const Slot& s) const { return s.duration; }

void Store::PlaceTween(uint32_t seq, Tween t, Place how, float at) {
    auto st = t.store_.lock();
    Slot* c = st.get() == this ? Get(t.index_, t.gen_) : nullptr;
    if (!c || t.index_ == seq) {
        LogWarning("Sequence: the tween to place is not active in this world");
        return;
    }
    if (c->owner >= 0 || c->started) {
        LogWarning("Sequence: a tween that already runs (or belongs to a sequence) cannot be placed");
        return;
    }
    for (int32_t o = static_cast<int32_t>(seq); o >= 0; o = slots_[o].owner)
        if (static_cast<uint32_t>(o) == t.index_) return;  // a sequence cannot hold itself
    if (c->speedBased) {
        LogWarning("Sequence: speed-based tweens are not supported in a sequence; the speed is taken as a duration");
        c->speedBased = false;
    }
    c->owner = static_cast<int32_t>(seq);
    SeqItem item;
    item.index = t.index_;
    item.gen = t.gen_;
    item.span = Span(*c);
    Slot& s = slots_[seq];
    Cold& cold = s.C();
    switch (how) {
        case Place::Append: item.start = s.duration; break;
        case Place::Join: item.start = cold.lastStart; break;
        case Place::Insert: item.start = std::max(0.f, at); break;
        case Place::Prepend:
            for (auto& it : cold.items) it.start += item.span;
            s.duration += item.span;
            item.start = 0.f;
            break;
    }
    cold.lastStart = item.start;
    s.duration = std::max(s.duration, item.start + item.span);
    auto pos = std::upper_bound(cold.items.begin(), cold.items.end(), item.start,
                                [](float v, const SeqItem& it) { return v < it.start; });
    if (how == Place::Prepend) pos = cold.items.begin();
    cold.items.insert(pos, std::move(item));
}

void Store::PlaceInterval(uint32_t seq, float seconds, bool prepend) {
    Slot& s = slots_[seq];
    seconds = std::max(0.f, seconds);
    if (prepend) {
        for (auto& it : s.C().items) it.start += seconds;
        s.C().lastStart += seconds;
    }
    s.duration += seconds;
}

void Store::PlaceCallback(uint32_t seq, std::function<void()> fn, float at, bool append) {
    Slot& s = slots_[seq];
    SeqItem item;
    item.start = append ? s.duration : std::max(0.f, at);
    item.callback = std::move(fn);
    if (!item.callback) return;
    s.duration = std::max(s.duration, item.start);
    Cold& cold = s.C();
    auto pos = std::upper_bound(cold.items.begin(), cold.items.end(), item.start,
                                [](float v, const SeqItem& it) { return v < it.start; });
    cold.items.insert(pos, std::move(item));
}

void Store::ResetItems(uint32_t seq) {
    Slot& s = slots_[seq];
    if (!s.cold) return;
    const bool restart = s.loopType != LoopType::Yoyo;
    auto& items = s.cold->items;
    // A restarted line first rewinds its tweens (latest first, so the earliest start value wins).
    for (size_t k = items.size(); k-- > 0;) {
        SeqItem& it = slots_[seq].cold->items[k];
        it.fired = false;
        if (restart && !it.callback && Get(it.index, it.gen) && slots_[it.index].started) {
            const uint32_t child = it.index;
            bool dummy = false;
            GotoChild(child, 0.f, dummy);
            if (slots_[seq].cold && k < slots_[seq].cold->items.size()) slots_[seq].cold->items[k].lastPos = 0.f;
        }
    }
}

void Store::RenderSequence(uint32_t seq, int loop, float t) {
    Slot& s = slots_[seq];
    if (!s.cold) return;
    const float dur = SequenceDuration(s);
    const bool backward = s.loopType == LoopType::Yoyo && (loop & 1);
    const float lt = (backward ? 1.f - t : t) * dur;
    const size_t count = s.cold->items.size();
    for (size_t step = 0; step < count; ++step) {
        if (slots_[seq].state != State::Alive || !slots_[seq].cold) return;
        const size_t k = backward ? count - 1 - step : step;
        auto& items = slots_[seq].cold->items;
        if (k >= items.size()) return;
        SeqItem& it = items[k];
        if (it.callback) {
            if (!backward && !it.fired && lt + Store::kEpsilon >= it.start) {
                it.fired = true;
                auto fn = it.callback;  // the line may change under a callback
                fn();
            }
            continue;
        }
        Slot* c = Get(it.index, it.gen);
        if (!c) continue;
        if (c->alive && !*c->alive) {
            Finish(it.index, false);
            continue;
        }
        if (lt + Store::kEpsilon < it.start && !c->started) continue;
        const float p = std::clamp(lt - it.start, 0.f, it.span);
        if (c->started && p == it.lastPos) continue;  // resting before its start or after its end
        bool fired = it.fired;
        GotoChild(it.index, p, fired);
        if (slots_[seq].state == State::Alive && slots_[seq].cold && k < slots_[seq].cold->items.size()) {
            slots_[seq].cold->items[k].fired = fired;
            slots_[seq].cold->items[k].lastPos = p;
        }
    }
}

// Puts a placed tween at `position` of its own span (its delay included), firing its start once and
// its completion once per loop of the line.
void Store::GotoChild(uint32_t i, float position, bool& completedFlag) {
    if (!slots_[i].started) {
        if (position + kEpsilon < slots_[i].delay) return;
        if (!Startup(i)) return;
    }
    Slot& c = slots_[i];
    const float one = c.kind == Kind::Sequence ? SequenceDuration(c) : c.duration;
    const int loops = std::max(1, c.loops);
    const float active = std::max(0.f, position - c.delay);
    if (active + kEpsilon >= one * static_cast<float>(loops)) {
        c.loopIndex = loops - 1;
        c.elapsed = one;
        Render(i, loops - 1, 1.f);
        Fire(i, &Cold::onUpdate);
        if (!completedFlag) {
            completedFlag = true;
            Fire(i, &Cold::onStepComplete);
            Fire(i, &Cold::onComplete);
        }
        return;
    }
    int loop = one > 0.f ? static_cast<int>(active / one) : 0;
    loop = std::clamp(loop, 0, loops - 1);
    const float local = active - static_cast<float>(loop) * one;
    c.loopIndex = loop;
    c.elapsed = local;
    Render(i, loop, one > 0.f ? local / one : 1.f);
    Fire(i, &Cold::onUpdate);
}

// --- world service -------------------------------------------------------------------------------

Runner::Runner(World& world) : world_(world), store_(std::make_shared<Store>()) {
    system_ = world_.AddSystem(Phase::Tweens, [this] { store_->Update(); });
}

Runner::~Runner() { world_.RemoveSystem(system_); }

Store& CurrentStore() { return World::Current().Service<Runner>().store(); }

}  // namespace engine::tween_detail
