/*
 * Simulates one emitter and its particles. Enabling a system registers it with the world's
 * ParticleWorld, which calls Simulate once a frame; that runs Tick, which first ages and moves the
 * live particles and then adds new ones through SpawnOne. Play resets the random source, delay,
 * cycle clock and burst counters that Tick works from. Two flags carry the state: emitting_ means
 * the cycle is still running, while playing_ also covers the time in which the last particles die
 * out.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxCyclesPerTick = 1000;
}  // namespace

// Holds the end values outside the keys and blends linearly between the two keys around t. With
// keys (0, 1) and (1, 0.2), t = 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6.
float FloatCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.f;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
            return v0 + (v1 - v0) * u;
        }
    return keys.back().second;
}

// Works as FloatCurve does, on the four channels together, so alpha fades along with the colour:
// from alpha 1 at t = 0 to alpha 0 at t = 1, t = 0.25 gives 0.75.
glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.f);
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            const auto& [t0, c0] = keys[i - 1];
            const auto& [t1, c1] = keys[i];
            const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
            return c0 + (c1 - c0) * u;
        }
    return keys.back().second;
}

// Runtime fields keep their defaults. Were registered_ copied too, Register would return early for
// the copy and it would not be simulated.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      main(o.main),
      emission(o.emission),
      shape(o.shape),
      overLifetime(o.overLifetime),
      look(o.look),
      seed_(o.seed_) {}

// ParticleWorld holds plain pointers, so a system must leave its list before it goes.
ParticleSystem::~ParticleSystem() { Unregister(); }

// Can be called repeatedly: it does nothing once registered, or while the node is missing or
// outside a scene.
void ParticleSystem::Register() {
    if (registered_ || !node() || !node()->inScene()) return;
    World::Current().Service<ParticleWorld>().Add(this);
    registered_ = true;
}

// Copes with there being no current world, or no ParticleWorld in it, so it can run during
// teardown.
void ParticleSystem::Unregister() {
    if (!registered_) return;
    registered_ = false;
    if (World::HasCurrent())
        if (auto* w = World::Current().FindService<ParticleWorld>()) w->Remove(this);
}

void ParticleSystem::OnEnable() {
    Register();
    // Only this system is started, as child systems get their own OnEnable and decide by their own
    // playOnAwake.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clearing leaves both emitting_ and playing_ false, so the Play in the next OnEnable starts
    // afresh instead of returning early.
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    Unregister();
}

namespace {
// Whether every node from `n` up to `top` is switched on (children of a node being activated are
// not active in the hierarchy yet).
bool OnUnder(const Node* n, const Node* top) {
    for (; n && n != top; n = n->parent())
        if (!n->activeSelf()) return false;
    return true;
}

// Runs `f` on this system alone, or also on the systems below it. This system is included even
// when disabled; the others must be enabled, with each node between them and this one switched on.
template <class F>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
    if (!withChildren || !self.node()) {
        f(self);
        return;
    }
    for (ParticleSystem* ps : self.node()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps == &self || (ps->enabled() && OnUnder(ps->node(), self.node()))) f(*ps);
}
}  // namespace

namespace {
// Particles are looks, not rules: their seeds come from a stream of their own, one per world, so
// adding or removing an effect never shifts the random draws a seeded battle makes, and every new
// world replays its effects the same way.
struct CosmeticRandom : WorldService {
    explicit CosmeticRandom(World&) {}
    Random random{0xC05E71Cull};
};
uint64_t CosmeticSeed() { return World::Current().Service<CosmeticRandom>().random.NextU64(); }
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
        if (ps.emitting_) return;  // already playing: carries on
        // Seeding comes before the delay is drawn, since that is the first draw of the sequence. A
        // fixed seed therefore repeats delay and particles alike at each Play.
        ps.rng_.Seed(ps.seed_ ? ps.seed_ : CosmeticSeed());
        ps.seeded_ = true;
        ps.delayLeft_ = std::max(0.f, ps.main.startDelay.Draw(ps.rng_));
        ps.cycleTime_ = 0.f;
        ps.emitDebt_ = 0.f;
        ps.burstDone_.assign(ps.emission.bursts.size(), 0);
        ps.playing_ = ps.emitting_ = true;
        ps.Register();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior how) {
    ForSelfAndChildren(*this, withChildren, [how](ParticleSystem& ps) {
        ps.emitting_ = false;
        if (how == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
        // With particles left, the system still counts as playing until Tick drops the last one.
        ps.playing_ = !ps.particles_.empty();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        // Emission goes on if it was running, so a cleared emitter stays in the playing state.
        ps.playing_ = ps.emitting_;
    });
}

void ParticleSystem::Emit(int count) {
    // Seeds once only, so repeated calls carry on the random sequence instead of producing the
    // same particles again.
    if (!seeded_) {
        rng_.Seed(seed_ ? seed_ : CosmeticSeed());
        seeded_ = true;
    }
    Register();
    for (int i = 0; i < count; ++i) SpawnOne();
    // emitting_ is left alone: a stopped system shows these particles until they die and emits no
    // more by itself.
    if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::Simulate(float dt) { Tick(dt); }

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSimulationSpace::World || !node()) return p.position;
    return node()->TransformPoint(p.position);
}

void ParticleSystem::SpawnOne() {
    // At the limit the new particle is dropped, not swapped for an old one, and no random numbers
    // are used up.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle p;
    glm::vec3 offset(0.f), dir(0.f, 1.f, 0.f);
    if (shape.enabled) {
        switch (shape.shape) {
            case ParticleShape::Circle: {
                glm::vec2 c = rng_.InsideUnitCircle();
                // A point almost at the centre has no usable direction to normalise, so a random
                // angle supplies one. On the edge, the same angle gives both position and
                // direction.
                if (shape.emitFromEdge || glm::dot(c, c) < 1e-8f) {
                    const float a = rng_.Range(0.f, 6.2831853f);
                    c = shape.emitFromEdge ? glm::vec2(std::cos(a), std::sin(a)) : c;
                    dir = glm::vec3(std::cos(a), std::sin(a), 0.f);
                } else {
                    dir = glm::vec3(glm::normalize(c), 0.f);
                }
                offset = glm::vec3(c * shape.radius, 0.f);
                break;
            }
            case ParticleShape::Sphere: {
                glm::vec3 s = rng_.InsideUnitSphere();
                const float len = std::sqrt(glm::dot(s, s));
                // Falls back to straight up when the point is too close to the centre to divide by
                // its length.
                dir = len > 1e-4f ? s / len : glm::vec3(0.f, 1.f, 0.f);
                if (shape.emitFromEdge) s = dir;
                offset = s * shape.radius;
                break;
            }
            case ParticleShape::Point: break;
        }
    }
    const float speed = main.startSpeed.Draw(rng_);
    // The floor keeps Tick's age / lifetime from dividing by zero.
    p.lifetime = std::max(1e-4f, main.startLifetime.Draw(rng_));
    p.startSize = p.size = main.startSize.Draw(rng_);
    p.rotation = main.startRotation.Draw(rng_);
    // One random value serves the four channels, so the colour lies on the line between the two.
    // From (1, 0, 0, 1) to (1, 1, 0, 1), a draw of 0.5 gives (1, 0.5, 0, 1).
    p.startColor = main.startColorMax.x < 0.f ? main.startColor
                                                : main.startColor + (main.startColorMax - main.startColor) * rng_.Value();
    p.color = p.startColor;
    if (main.simulationSpace == ParticleSimulationSpace::World && node()) {
        // The node's transform is applied once, at birth, so in World space a particle does not
        // follow the node afterwards.
        p.position = node()->TransformPoint(offset);
        p.velocity = node()->TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // Tick spawns after its update loop, so a new particle needs its t = 0 colour and size here or
    // it would be drawn once without them.
    if (overLifetime.colorEnabled) p.color = p.startColor * overLifetime.color.Evaluate(0.f);
    if (overLifetime.sizeEnabled) p.size = p.startSize * overLifetime.size.Evaluate(0.f);
    particles_.push_back(p);
}

void ParticleSystem::Tick(float dt) {
    if (dt < 0.f) dt = 0.f;
    // Live particles move on; the dead are dropped.
    const float g = main.gravityModifier * kGravity;
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        // Survivors are packed to the front in their old order: if 1 and 3 of five die, 0, 2 and 4
        // land in slots 0, 1 and 2, and the resize cuts the rest.
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= g * dt;
        p.position += p.velocity * dt;
        const float u = p.age / p.lifetime;
        if (overLifetime.colorEnabled) p.color = p.startColor * overLifetime.color.Evaluate(u);
        if (overLifetime.sizeEnabled) p.size = p.startSize * overLifetime.size.Evaluate(u);
        particles_[w++] = p;
    }
    particles_.resize(w);

    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0.f) {
            delayLeft_ -= step;
            // Time beyond the delay counts towards emission: 0.1 s of delay and a step of 0.25 s
            // leave 0.15 s to emit in.
            step = delayLeft_ < 0.f ? -delayLeft_ : 0.f;
            if (delayLeft_ < 0.f) delayLeft_ = 0.f;
        }
        // A zero step is let through at the start of a cycle so that bursts at time 0 still fire.
        if (delayLeft_ <= 0.f && (step > 0.f || cycleTime_ == 0.f)) {
            const float duration = std::max(main.duration, 1e-3f);
            float t0 = cycleTime_, t1 = cycleTime_ + step;
            // The burst list is public and may have changed length since Play; counting then
            // starts over.
            if (burstDone_.size() != emission.bursts.size()) burstDone_.assign(emission.bursts.size(), 0);
            // One pass for each cycle the step touches. The cap bounds the work for a tiny
            // duration and a long step; time left after it is dropped.
            for (int cycle = 0; cycle < kMaxCyclesPerTick; ++cycle) {
                const float end = std::min(t1, duration);
                if (emission.enabled) {
                    // Fractions carry over between ticks: a rate of 10 over 0.25 s adds 2.5, which
                    // spawns 2 and keeps 0.5. The rate is drawn anew on each pass.
                    emitDebt_ += std::max(0.f, emission.rateOverTime.Draw(rng_)) * (end - t0);
                    const int n = static_cast<int>(std::floor(emitDebt_));
                    emitDebt_ -= static_cast<float>(n);
                    for (int i = 0; i < n; ++i) SpawnOne();
                    for (size_t b = 0; b < emission.bursts.size(); ++b) {
                        const ParticleBurst& burst = emission.bursts[b];
                        while (burstDone_[b] < std::max(1, burst.cycles)) {
                            // Time 0.2, interval 0.1 and 3 cycles fire at 0.2, 0.3 and 0.4 s.
                            // `end` never passes the duration, so a burst set later than that does
                            // not fire.
                            const float bt = burst.time + static_cast<float>(burstDone_[b]) * burst.interval;
                            if (bt > end) break;
                            ++burstDone_[b];
                            const int lo = std::min(burst.minCount, burst.maxCount);
                            const int hi = std::max(burst.minCount, burst.maxCount);
                            const int count = lo == hi ? lo : rng_.Range(lo, hi + 1);
                            for (int i = 0; i < count; ++i) SpawnOne();
                        }
                    }
                }
                if (t1 < duration) {
                    cycleTime_ = t1;
                    break;
                }
                if (!main.looping) {
                    emitting_ = false;
                    cycleTime_ = duration;
                    break;
                }
                // The next cycle: bursts again from its start.
                t1 -= duration;
                t0 = 0.f;
                cycleTime_ = 0.f;
                std::fill(burstDone_.begin(), burstDone_.end(), 0);
                if (t1 <= 0.f) break;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// This is the live list, not a copy: enabling or disabling a system changes it, so don't do so
// while looping over it.
const std::vector<ParticleSystem*>& ActiveParticleSystems() {
    return World::Current().Service<ParticleWorld>().systems();
}

}  // namespace engine
