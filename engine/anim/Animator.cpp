#include "engine/anim/Animator.h"

#include <algorithm>
#include <limits>
#include <cmath>

#include "engine/anim/AnimLoader.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/IAnimatable.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

// What one track drives on this animator's nodes: the part every frame reads, packed (a rig's
// tracks share a few cache lines), and the rest beside it.
struct Animator::Binding {
    // The target node (null: none). Read with no lifetime check: whenever some node was freed since
    // the animator last looked, DropFreedTargets clears the freed ones before any pose is applied.
    Node* node = nullptr;
    uint32_t key = 0;       // the key the track was last sampled at (AnimTrack::Sample's cursor)
    int32_t lastSprite = -2;
};
struct Animator::BindingRest {
    Weak<Node> lifetime;  // of the binding's node, asked only by DropFreedTargets
    Weak<Component> animatableOwner;
    IAnimatable* animatable = nullptr;  // colour, alpha and sprite tracks
};
struct Animator::StateBindings {  // one per track of the state's clip, once built
    std::vector<Binding> hot;
    std::vector<BindingRest> rest;
};

struct Animator::LayerRun {
    int state = -1;
    double time = 0.0;   // clip seconds since the state started (laps not wrapped)
    bool fresh = false;  // the next advance fires events at the start time too
    uint64_t playId = 0;
    // No event of the state lies before this run time: advances that stay below it fire nothing and
    // skip the event walk. Set after each walk; a new state starts with the walk.
    double nextEventAt = 0.0;
    std::vector<StateBindings> bindings;  // per state, built on first use
};

namespace {

const std::string kEmpty;

Node* FindTarget(Node* root, const std::string& target) {
    if (target.empty()) return root;
    if (target.find('/') != std::string::npos) return root->FindPath(target);
    return root->FindTransformRecursive(target);
}

}  // namespace

Animator::Animator() = default;
Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {}
Animator::Animator(const Animator& o)
    : Component(o),
      controller_(o.controller_),
      controllerPath_(o.controllerPath_),
      speed_(o.speed_),
      updateUnscaled_(o.updateUnscaled_) {}
Animator::~Animator() {
    if (registered_)
        if (auto* sys = World::HasCurrent() ? World::Current().FindService<AnimatorSystem>() : nullptr)
            sys->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    runs_.clear();
    defaultPlayed_ = false;
    if (isActiveAndEnabled()) OnEnable();
}

void Animator::SetControllerPath(std::string_view path) {
    controllerPath_ = std::string(path);
    SetController(LoadAnimatorController(path));
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }

void Animator::EnsureLayers() {
    if (!controller_) return;
    if (runs_.size() != controller_->layers.size()) {
        runs_.clear();
        runs_.resize(controller_->layers.size());
    }
}

void Animator::OnEnable() {
    if (!registered_ && node() && node()->inScene()) {
        World::Current().Service<AnimatorSystem>().Add(this);
        registered_ = true;
    }
    if (!controller_ || defaultPlayed_) return;
    EnsureLayers();
    defaultPlayed_ = true;
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        const AnimatorLayer& layer = controller_->layers[i];
        if (runs_[i].state < 0 && layer.defaultState >= 0)
            Play(layer.states[layer.defaultState].name, static_cast<int>(i), 0.f);
    }
}

void Animator::OnDisable() {
    if (registered_) {
        if (auto* sys = World::Current().FindService<AnimatorSystem>()) sys->Remove(this);
        registered_ = false;
    }
}

bool Animator::HasState(std::string_view state, int layer) const {
    if (!controller_) return false;
    for (size_t i = 0; i < controller_->layers.size(); ++i)
        if ((layer < 0 || static_cast<int>(i) == layer) && controller_->layers[i].FindState(state) >= 0) return true;
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const std::string who = node() ? node()->name() : std::string("?");
    if (!controller_) {
        LogWarning("Animator on '" + who + "': no controller; cannot play \"" + std::string(state) + "\"");
        return;
    }
    EnsureLayers();
    int li = -1, si = -1;
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        si = controller_->layers[i].FindState(state);
        if (si >= 0) {
            li = static_cast<int>(i);
            break;
        }
    }
    if (li < 0) {
        LogWarning("Animator on '" + who + "' (" + controller_->source + "): no state \"" + std::string(state) +
                   "\"" + (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    const AnimatorState& st = controller_->layers[li].states[si];
    LayerRun& run = runs_[li];
    run.state = si;
    const double len = st.clip->length;
    double nt = std::isfinite(normalizedTime) ? std::max(0.0, static_cast<double>(normalizedTime)) : 0.0;
    if (!st.loop) nt = std::min(nt, 1.0);
    run.time = nt * len;
    run.fresh = true;
    run.playId = ++playCounter_;
    run.nextEventAt = 0.0;
    defaultPlayed_ = true;
    ApplyPose(run);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(runs_.size())) return info;
    const LayerRun& run = runs_[layer];
    if (run.state < 0) return info;
    const AnimatorState& st = controller_->layers[layer].states[run.state];
    info.name = st.name;
    info.length = st.clip->length;
    info.speed = st.speed;
    info.loop = st.loop;
    info.normalizedTime = normalizedTime(layer);
    return info;
}

const std::string& Animator::currentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(runs_.size())) return kEmpty;
    const LayerRun& run = runs_[layer];
    return run.state < 0 ? kEmpty : controller_->layers[layer].states[run.state].name;
}

float Animator::normalizedTime(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(runs_.size())) return 0.f;
    const LayerRun& run = runs_[layer];
    if (run.state < 0) return 0.f;
    const AnimatorState& st = controller_->layers[layer].states[run.state];
    const double len = st.clip->length;
    if (len <= 0.0) return 1.f;
    return static_cast<float>(st.loop ? run.time / len : std::min(run.time, len) / len);
}

void Animator::Rebind() {
    for (auto& run : runs_) run.bindings.clear();
}

void Animator::Bind(LayerRun& run) {
    const size_t layer = static_cast<size_t>(&run - runs_.data());
    const auto& states = controller_->layers[layer].states;
    if (run.bindings.size() != states.size()) run.bindings.assign(states.size(), {});
    StateBindings& sb = run.bindings[run.state];
    const AnimationClip& clip = *states[run.state].clip;
    if (sb.hot.size() == clip.tracks.size()) return;
    sb.hot.assign(clip.tracks.size(), {});
    sb.rest.assign(clip.tracks.size(), {});
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& tr = clip.tracks[i];
        Node* n = node() ? FindTarget(node(), tr.target) : nullptr;
        if (!n) {
            LogWarning("Animator on '" + (node() ? node()->name() : std::string("?")) + "': " + clip.source +
                       " track " + std::to_string(i) + ": no node \"" + tr.target + "\"");
            continue;
        }
        sb.hot[i].node = n;
        BindingRest& rest = sb.rest[i];
        rest.lifetime = n;
        if (tr.property == AnimProperty::Color || tr.property == AnimProperty::Alpha ||
            tr.property == AnimProperty::Sprite) {
            for (auto& c : n->components())
                if (auto* a = ComponentCast<IAnimatable>(c.get())) {
                    rest.animatable = a;
                    rest.animatableOwner = c.get();
                    break;
                }
            if (!rest.animatable)
                LogWarning("Animator on '" + node()->name() + "': " + clip.source + " track " + std::to_string(i) +
                           ": \"" + n->name() + "\" has nothing that shows a colour or sprite");
        }
    }
}

void Animator::DropFreedTargets() {
    checkedFreed_ = Node::freedCount();
    for (auto& run : runs_)
        for (StateBindings& sb : run.bindings)
            for (size_t i = 0; i < sb.hot.size(); ++i)
                if (sb.hot[i].node && !sb.rest[i].lifetime.Get()) sb.hot[i].node = nullptr;
}

void Animator::ApplyPose(LayerRun& run) {
    if (run.state < 0 || !node()) return;
    if (run.state >= static_cast<int>(run.bindings.size()) || run.bindings[run.state].hot.empty()) Bind(run);
    const size_t layer = static_cast<size_t>(&run - runs_.data());
    const AnimatorState& st = controller_->layers[layer].states[run.state];
    const AnimationClip& clip = *st.clip;
    const double len = clip.length;
    float t = 0.f;
    if (len > 0.0) {
        if (st.loop) {
            double w = std::fmod(run.time, len);
            // The very end of a lap shows the end pose, not the start of the next.
            if (w == 0.0 && run.time > 0.0) w = len;
            t = static_cast<float>(w);
        } else {
            t = static_cast<float>(std::min(run.time, len));
        }
    }
    StateBindings& binds = run.bindings[run.state];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        // The bindings' raw node pointers hold only while no node was freed since they were checked
        // (asked per track: a setter below may run code that frees one).
        if (Node::freedCount() != checkedFreed_) [[unlikely]]
            DropFreedTargets();
        Binding& b = binds.hot[i];
        Node* n = b.node;
        if (!n) continue;
        const AnimTrack& tr = clip.tracks[i];
        const glm::vec4 v = tr.Sample(t, &b.key);
        switch (tr.property) {
            case AnimProperty::Position: {
                glm::vec3 p = n->localPosition();
                glm::vec3 q(v.x, v.y, tr.dims >= 3 ? v.z : p.z);
                if (q != p) n->SetLocalPosition(q);
                break;
            }
            case AnimProperty::Scale: {
                glm::vec3 s = n->localScale();
                glm::vec3 q(v.x, v.y, tr.dims >= 3 ? v.z : s.z);
                if (q != s) n->SetLocalScale(q);
                break;
            }
            case AnimProperty::Rotation: {
                const glm::quat q = EulerToQuat(glm::vec3(v));
                if (q != n->localRotation()) n->SetLocalRotation(q);
                break;
            }
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                const BindingRest& r = binds.rest[i];
                if (!r.animatable || !r.animatableOwner) break;
                glm::vec4 c = r.animatable->GetAnimatedColor();
                glm::vec4 q = c;
                if (tr.property == AnimProperty::Alpha)
                    q.a = v.x;
                else
                    q = glm::vec4(v.x, v.y, v.z, tr.dims >= 4 ? v.w : c.a);
                if (q != c) r.animatable->SetAnimatedColor(q);
                break;
            }
            case AnimProperty::Sprite: {
                const BindingRest& r = binds.rest[i];
                if (!r.animatable || !r.animatableOwner) break;
                const int s = static_cast<int>(v.x);
                if (s != b.lastSprite && s >= 0 && s < static_cast<int>(clip.sprites.size())) {
                    b.lastSprite = s;
                    r.animatable->SetAnimatedSprite(clip.sprites[s]);
                }
                break;
            }
            case AnimProperty::Active: {
                const bool on = v.x > 0.5f;
                if (n->activeSelf() != on) n->SetActive(on);
                break;
            }
        }
    }
}

double Animator::NextEventAt(const AnimationClip& clip, bool loop, double time) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (clip.events.empty()) return kNever;
    const double len = clip.length;
    if (!loop || len <= 0.0) {
        for (const AnimEvent& e : clip.events)
            if (e.time >= time) return e.time;
        return kNever;
    }
    // The first event at or after `time`, in this lap or at the start of the next (events are in
    // time order). At or after, not after: an event exactly at `time` is left to the walk to judge.
    const double lap = std::floor(time / len);
    const double t = time - lap * len;
    for (const AnimEvent& e : clip.events)
        if (e.time >= t) return lap * len + e.time;
    return (lap + 1.0) * len + clip.events.front().time;
}

void Animator::DeliverEvents(size_t layer, double from, double to, bool inclusive, uint64_t playId) {
    const AnimatorState& st = controller_->layers[layer].states[runs_[layer].state];
    const AnimationClip& clip = *st.clip;
    if (clip.events.empty() || !node()) return;
    // Keeps the clip alive should a receiver swap the controller; taken at the first event that
    // fires, so the frames that pass no event cost no reference count.
    std::shared_ptr<const AnimationClip> keep;
    const double len = clip.length;

    auto still = [&] { return layer < runs_.size() && runs_[layer].playId == playId; };
    // Fires the events of one lap with clip time in [a, b] (or (a, b]); false once playback was
    // replaced by a receiver.
    auto fire = [&](double a, double b, bool incl) {
        for (const AnimEvent& e : clip.events) {
            const double et = e.time;
            if (et > b) break;
            if (incl ? et < a : et <= a) continue;
            if (!keep) keep = st.clip;
            const auto receivers = node()->GetComponents<AnimationEventReceiver>();
            for (auto* r : receivers) {
                auto* comp = dynamic_cast<Component*>(r);
                if (comp && !comp->isActiveAndEnabled()) continue;
                Weak<Component> guard(comp);
                r->OnAnimationEvent(e.function, e.argument);
                if (!node() || !still()) return false;
            }
        }
        return true;
    };

    if (!st.loop || len <= 0.0) {
        fire(from, std::min(to, len), inclusive);
        return;
    }
    // A looping state: lap by lap. An exclusive start exactly on a lap boundary belongs to the end
    // of the previous lap, so the next lap's events at time 0 still fire.
    double lap = std::floor(from / len);
    double a = from - lap * len;
    if (!inclusive && a == 0.0 && lap > 0.0) {
        lap -= 1.0;
        a = len;
    }
    for (int guard = 0; guard < 10000; ++guard) {
        const double b = to - lap * len;
        if (b <= len) {
            fire(a, b, inclusive);
            return;
        }
        if (!fire(a, len, inclusive)) return;
        lap += 1.0;
        a = 0.0;
        inclusive = true;
    }
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    if (runs_.size() != controller_->layers.size()) EnsureLayers();
    for (size_t li = 0; li < runs_.size(); ++li) {
        LayerRun& run = runs_[li];
        if (run.state < 0) continue;
        const AnimatorState& st = controller_->layers[li].states[run.state];
        const double len = st.clip->length;
        const double step = static_cast<double>(dt) * speed_ * st.speed;
        if (step > 0.0) {
            const double from = run.time;
            double to = from + step;
            if (!st.loop || len <= 0.0) to = std::min(to, len);
            const uint64_t id = run.playId;
            const bool fresh = run.fresh;
            // Nothing more to fire once a non-looping state rests at its end, nor before the next
            // event's time.
            if ((to > from || fresh) && (fresh || to >= run.nextEventAt)) {
                run.fresh = false;
                DeliverEvents(li, from, to, fresh, id);
                if (runs_.size() <= li || runs_[li].playId != id) continue;  // replaced: Play posed it
                run.nextEventAt = NextEventAt(*st.clip, st.loop, to);
            }
            run.time = to;
        } else if (step < 0.0) {
            run.time = std::max(0.0, run.time + step);  // played backwards: no events
            run.nextEventAt = 0.0;  // those passed come again going forwards
        }
        ApplyPose(run);
    }
}

}  // namespace engine
