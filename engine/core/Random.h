// The one source of randomness: seedable, so tests and the battle simulator are reproducible.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextU64();

    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max): the upper end is excluded. Returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();

    // The process-wide source the game draws from; tests and the simulator reseed or replace it.
    static Random& Default();
    static void SetDefault(Random* source);  // nullptr restores the built-in one

private:
    uint64_t s_[4];
};

}  // namespace engine
