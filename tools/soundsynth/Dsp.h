// Small signal-processing pieces the sound generator builds its instruments from: band-limited
// oscillators, filters, envelopes, noise and a stereo track that can wrap around (music loops).
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundsynth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Sine by table (the generator evaluates tens of millions of them).
inline float Sin01(double phase) {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (int i = 0; i <= 4096; ++i) t[size_t(i)] = float(std::sin(kTwoPi * i / 4096.0));
        return t;
    }();
    phase -= std::floor(phase);
    const double x = phase * 4096.0;
    const int i = int(x);
    const float f = float(x - i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

// White noise in [-1, 1], repeatable from its seed.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed = 0x9e3779b9u) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(int32_t(state)) / 2147483648.f;
    }
};

// Phase-accumulating oscillator; saw and square use polyBLEP so high notes do not alias.
struct Osc {
    double phase = 0.0;
    static float Blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return float(t + t - t * t - 1.0);
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return float(t * t + t + t + 1.0);
        }
        return 0.f;
    }
    void Advance(double hz) {
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    float Sine() const { return Sin01(phase); }
    float Saw(double hz) const {
        const double dt = hz / kRate;
        return float(2.0 * phase - 1.0) - Blep(phase, dt);
    }
    float Square(double hz) const {
        const double dt = hz / kRate;
        double t2 = phase + 0.5;
        t2 -= std::floor(t2);
        float v = phase < 0.5 ? 1.f : -1.f;
        return v + Blep(phase, dt) - Blep(t2, dt);
    }
    float Triangle() const { return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase); }
};

// Topology-preserving state-variable filter: low, band and high pass at once.
struct Svf {
    float g = 0.f, k = 1.f, ic1 = 0.f, ic2 = 0.f;
    float lp = 0.f, bp = 0.f, hp = 0.f;
    void Set(double hz, double q) {
        hz = std::fmin(std::fmax(hz, 10.0), kRate * 0.45);
        g = float(std::tan(kPi * hz / kRate));
        k = float(1.0 / q);
    }
    void Process(float x) {
        const float a1 = 1.f / (1.f + g * (g + k));
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + g * a1 * v3;
        const float v2 = ic2 + g * v1;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
};

struct OnePole {
    float a = 0.f, z = 0.f;
    void Set(double hz) { a = float(1.0 - std::exp(-kTwoPi * hz / kRate)); }
    float Lp(float x) { return z += a * (x - z); }
};

// Attack-decay-sustain-release level at time t of a note held for `gate` seconds.
struct Adsr {
    double a = 0.005, d = 0.1, s = 0.7, r = 0.1;
    double At(double t, double gate) const {
        auto held = [&](double u) {
            if (u < a) return u / a;
            u -= a;
            return u < d ? 1.0 - (1.0 - s) * (u / d) : s;
        };
        if (t < gate) return held(t);
        const double rel = t - gate;
        return rel >= r ? 0.0 : held(gate) * (1.0 - rel / r);
    }
    double Length(double gate) const { return gate + r; }
};

// A stereo (or mono) track. A looping track wraps writes past its end to its start, so whatever
// rings over the loop point continues seamlessly into the beginning.
struct Track {
    int channels = 2;
    bool circular = false;
    std::vector<float> l, r;

    Track(int64_t frames, int ch, bool loop) : channels(ch), circular(loop), l(size_t(frames)), r(size_t(frames)) {}
    int64_t frames() const { return int64_t(l.size()); }
    double seconds() const { return double(l.size()) / kRate; }

    // Adds a sample at `frame` with equal-power panning (-1 left .. 1 right).
    void Add(int64_t frame, float v, float pan = 0.f) {
        const int64_t n = frames();
        if (circular) {
            frame %= n;
            if (frame < 0) frame += n;
        } else if (frame < 0 || frame >= n) {
            return;
        }
        if (channels == 1) {
            l[size_t(frame)] += v;
            return;
        }
        const float angle = float((pan + 1.0) * kPi / 4.0);
        l[size_t(frame)] += v * std::cos(angle);
        r[size_t(frame)] += v * std::sin(angle);
    }
    void AddTrack(const Track& o, float gain) {
        for (size_t i = 0; i < l.size() && i < o.l.size(); ++i) {
            l[i] += o.l[i] * gain;
            r[i] += o.r[i] * gain;
        }
    }
};

}  // namespace soundsynth
