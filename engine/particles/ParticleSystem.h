// A particle emitter: emits over time and in bursts from a circle (in the node's local XY plane)
// or sphere of `shape.radius`, and moves, fades and resizes its particles over their lifetime. It
// simulates headless in the animation phase of the frame (scaled time unless `useUnscaledTime`) and
// draws from its particle list through the renderer. Random draws come from the system's own
// source, seeded from a cosmetic stream when it starts playing: effects never change the draws a
// seeded game makes.
//
// Play() starts it (after `startDelay`), Stop() stops emitting and lets live particles finish
// (StopEmittingAndClear removes them too), Clear() removes live particles. A non-looping system
// emits for one `duration` and then stops by itself. Play, Stop and Clear act on child systems too
// unless told not to. With `playOnAwake` it plays each time its node becomes active.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace engine {

// A constant, or a value drawn uniformly between two ends for each particle.
struct MinMaxFloat {
    float min = 0.f, max = 0.f;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a float
    MinMaxFloat(float a, float b) : min(a), max(b) {}
    bool isConstant() const { return min == max; }
    float constant() const { return min; }
    float Draw(Random& r) const { return min == max ? min : r.Range(min, max); }
};

// Piecewise-linear over normalised lifetime [0, 1]; empty = 1 (rgba white) throughout.
struct FloatCurve {
    std::vector<std::pair<float, float>> keys;  // (t, value), t increasing
    float Evaluate(float t) const;
};
struct ColorGradient {
    std::vector<std::pair<float, glm::vec4>> keys;  // (t, rgba)
    glm::vec4 Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle
    int minCount = 1, maxCount = 1;  // drawn in [min, max], both included
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape : uint8_t { Circle, Sphere, Point };
enum class ParticleSimulationSpace : uint8_t { Local, World };
enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

struct Particle {
    glm::vec3 position{0.f};  // world or local, per the simulation space
    glm::vec3 velocity{0.f};
    glm::vec4 startColor{1.f};
    glm::vec4 color{1.f};
    float startSize = 1.f, size = 1.f;
    float rotation = 0.f;     // degrees about the view axis
    float lifetime = 1.f, age = 0.f;
};

class ParticleSystem : public Component {
public:
    ENGINE_COMPONENT(ParticleSystem)
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);  // copies the set-up; no live particles
    ~ParticleSystem() override;

    struct Main {
        float duration = 5.f;
        bool looping = true;
        MinMaxFloat startDelay{0.f};
        MinMaxFloat startLifetime{5.f};
        MinMaxFloat startSpeed{5.f};
        MinMaxFloat startSize{1.f};
        MinMaxFloat startRotation{0.f};  // degrees
        glm::vec4 startColor{1.f};
        glm::vec4 startColorMax{-1.f};   // x < 0: a constant startColor; else drawn between the two
        float gravityModifier = 0.f;     // x 9.81 units / s^2 downwards
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    } main;
    struct Emission {
        bool enabled = true;
        MinMaxFloat rateOverTime{10.f};  // particles per second
        std::vector<ParticleBurst> bursts;
    } emission;
    struct Shape {
        bool enabled = true;
        ParticleShape shape = ParticleShape::Circle;
        float radius = 1.f;
        bool emitFromEdge = false;  // on the rim rather than inside
    } shape;
    struct OverLifetime {
        bool colorEnabled = false;
        ColorGradient color;  // multiplies the start colour
        bool sizeEnabled = false;
        FloatCurve size;      // multiplies the start size
    } overLifetime;
    struct Look {
        std::string sprite;   // sprite name drawn for each particle ("" = a soft round dot)
        int sortingOrder = 0;
        bool additive = false;
    } look;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior how = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (also when not playing).
    void Emit(int count);
    // Advances by dt seconds as one frame would (tools and tests).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }    // started and emitting or still has particles
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    float time() const { return cycleTime_; }      // seconds into the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world space whatever the simulation space.
    glm::vec3 WorldPosition(const Particle& p) const;

    // Fixes the random sequence (0 = a new seed from the cosmetic stream at each Play).
    void SetRandomSeed(uint64_t seed) { seed_ = seed; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Tick(float dt);
    void SpawnOne();
    void Register();
    void Unregister();
    friend class ParticleWorld;

    uint64_t seed_ = 0;
    // runtime (reset on copy)
    Random rng_;
    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false, registered_ = false, seeded_ = false;
    float delayLeft_ = 0.f, cycleTime_ = 0.f, emitDebt_ = 0.f;
    std::vector<int> burstDone_;  // cycles fired per burst in this cycle
};

// The enabled particle systems of the current world, in the order they were enabled: what the
// renderer draws.
const std::vector<ParticleSystem*>& ActiveParticleSystems();

}  // namespace engine
