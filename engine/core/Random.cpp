/*
 * Produces a repeatable random sequence from a 64-bit seed. Every draw goes through NextU64, so
 * adding or removing one shifts all later results from that source.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

Random g_builtin;
Random* g_current = &g_builtin;
}  // namespace

void Random::Seed(uint64_t seed) {
    // Each call advances the local seed, so even seed 0 fills the state with mixed, nonzero words.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: fast, and the same sequence on every platform and standard library.
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since a span such as -2000000000 to 2000000000 does not fit an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

glm::vec3 Random::InsideUnitSphere() {
    // Points outside are redrawn, which keeps the density even but makes the number of draws vary.
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

Random& Random::Default() { return *g_current; }
// The pointer is not owned and must stay valid while it is the default.
void Random::SetDefault(Random* source) { g_current = source ? source : &g_builtin; }

}  // namespace engine
