#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

namespace {

// Calls f(seconds since the note began) for each frame of `length` seconds and adds the result.
template <class F>
void Render(Track& t, int64_t start, double length, float pan, F&& f) {
    const int64_t n = int64_t(length * kRate);
    for (int64_t i = 0; i < n; ++i) t.Add(start + i, f(double(i) / kRate), pan);
}

// Releases a ringing voice smoothly over `r` seconds after `gate`.
double Release(double t, double gate, double r) {
    if (t < gate) return 1.0;
    return std::max(0.0, 1.0 - (t - gate) / r);
}

float SoftClip(float x, float drive) { return std::tanh(x * drive) / std::tanh(drive); }

uint32_t SeedFrom(int64_t start, double note) { return uint32_t(start * 2654435761u) ^ uint32_t(note * 977.0) ^ 0x5bd1e995u; }

}  // namespace

void ElectricPiano(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    Osc car, mod, tine;
    const double rel = 0.35;
    Render(t, start, gate + rel, pan, [&](double s) {
        const double index = 1.1 * std::exp(-s * 3.0) * (0.6 + 0.4 * vel) + 0.12;
        const float m = mod.Sine();
        const float y = Sin01(car.phase + index * m / kTwoPi) + 0.07f * float(std::exp(-s * 18.0)) * tine.Sine();
        car.Advance(hz);
        mod.Advance(hz);
        tine.Advance(hz * 7.0);
        const double amp = (std::min(1.0, s / 0.003)) * (0.25 + 0.75 * std::exp(-s * 1.4)) * Release(s, gate, rel);
        return float(y * amp * vel);
    });
}

void Flute(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    const Adsr env{0.06, 0.25, 0.8, 0.14};
    Osc o;
    Noise noise(SeedFrom(start, note));
    Svf breath;
    breath.Set(hz * 3.0, 1.5);
    Render(t, start, env.Length(gate), pan, [&](double s) {
        const double vib = s > 0.18 ? 0.0035 * std::min(1.0, (s - 0.18) / 0.3) * Sin01(s * 5.2) : 0.0;
        const double f = hz * (1.0 + vib);
        const float y = o.Sine() + 0.18f * Sin01(2.0 * o.phase) + 0.05f * Sin01(3.0 * o.phase);
        breath.Process(noise.Next());
        o.Advance(f);
        const double e = env.At(s, gate);
        return float((y + 0.25f * breath.bp) * e * vel);
    });
}

void SoftBass(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    const Adsr env{0.004, 0.35, 0.55, 0.08};
    Osc o;
    Render(t, start, env.Length(gate), pan, [&](double s) {
        const float y = o.Sine() + 0.3f * Sin01(2.0 * o.phase) + 0.08f * o.Triangle();
        o.Advance(hz);
        return float(SoftClip(y * 0.8f, 1.4f) * env.At(s, gate) * vel);
    });
}

void Pluck(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    // Karplus-Strong: a burst of soft noise circulating in a delay as long as one period.
    const double period = kRate / MidiToHz(note);
    const double length = gate + 0.6;
    const int64_t n = int64_t(length * kRate);
    std::vector<float> y(size_t(n), 0.f);
    Noise noise(SeedFrom(start, note));
    OnePole soft;
    soft.Set(3500.0);
    const int burst = int(period);
    for (int64_t i = 0; i < n; ++i) {
        float v = i < burst ? soft.Lp(noise.Next()) : 0.f;
        const double back = double(i) - period;
        if (back >= 1.0) {
            const int64_t j = int64_t(back);
            const float f = float(back - double(j));
            const float d0 = y[size_t(j)] + (y[size_t(j) + 1] - y[size_t(j)]) * f;
            const float d1 = y[size_t(j - 1)] + (y[size_t(j)] - y[size_t(j - 1)]) * f;
            v += 0.996f * 0.5f * (d0 + d1);
        }
        y[size_t(i)] = v;
    }
    for (int64_t i = 0; i < n; ++i) {
        const double s = double(i) / kRate;
        t.Add(start + i, float(y[size_t(i)] * vel * Release(s, gate, 0.6) * std::min(1.0, s / 0.002)), pan);
    }
}

void SawPad(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    const Adsr env{0.3, 0.6, 0.8, 0.6};
    Osc a, b;
    b.phase = 0.37;
    Svf lp;
    lp.Set(1100.0, 0.7);
    Render(t, start, env.Length(gate), pan, [&](double s) {
        const double ha = hz * 1.004, hb = hz * 0.996;
        const float y = 0.5f * (a.Saw(ha) + b.Saw(hb));
        a.Advance(ha);
        b.Advance(hb);
        lp.Process(y);
        return float(lp.lp * env.At(s, gate) * vel);
    });
}

void SawStab(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    const Adsr env{0.002, 0.16, 0.25, 0.06};
    Osc a, b;
    b.phase = 0.5;
    Svf lp;
    Render(t, start, env.Length(gate), pan, [&](double s) {
        const double ha = hz * 1.006, hb = hz * 0.994;
        const float y = 0.5f * (a.Saw(ha) + b.Saw(hb));
        a.Advance(ha);
        b.Advance(hb);
        lp.Set(500.0 + 3200.0 * std::exp(-s * 16.0), 1.3);
        lp.Process(y);
        return float(lp.lp * env.At(s, gate) * vel);
    });
}

void SquareLead(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    const Adsr env{0.008, 0.25, 0.7, 0.09};
    Osc a, b;
    Svf lp;
    Render(t, start, env.Length(gate), pan, [&](double s) {
        const double vib = s > 0.15 ? 0.004 * std::min(1.0, (s - 0.15) / 0.25) * Sin01(s * 5.6) : 0.0;
        const double ha = hz * (1.0 + vib), hb = ha * 1.003;
        const float y = 0.6f * a.Square(ha) + 0.4f * b.Saw(hb);
        a.Advance(ha);
        b.Advance(hb);
        lp.Set(1800.0 + 2200.0 * std::exp(-s * 6.0), 0.9);
        lp.Process(y);
        return float(lp.lp * env.At(s, gate) * vel);
    });
}

void SawBass(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    const Adsr env{0.003, 0.15, 0.7, 0.05};
    Osc a, sub;
    Svf lp;
    Render(t, start, env.Length(gate), pan, [&](double s) {
        const float y = a.Saw(hz) + 0.7f * sub.Sine();
        a.Advance(hz);
        sub.Advance(hz * 0.5);
        lp.Set(220.0 + 1100.0 * std::exp(-s * 11.0), 1.1);
        lp.Process(y);
        return float(SoftClip(lp.lp * 0.7f, 1.6f) * env.At(s, gate) * vel);
    });
}

void Brass(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    const Adsr env{0.035, 0.3, 0.8, 0.25};
    Osc a, b;
    b.phase = 0.21;
    Svf lp;
    Render(t, start, env.Length(gate), pan, [&](double s) {
        const double vib = s > 0.25 ? 0.005 * Sin01(s * 5.0) : 0.0;
        const double ha = hz * (1.0 + vib) * 1.003, hb = hz * (1.0 + vib) * 0.997;
        const float y = 0.5f * (a.Saw(ha) + b.Saw(hb));
        a.Advance(ha);
        b.Advance(hb);
        lp.Set(350.0 + 2600.0 * vel * (1.0 - std::exp(-s * 14.0)) * (0.7 + 0.3 * std::exp(-s * 2.0)), 0.8);
        lp.Process(y);
        return float(lp.lp * env.At(s, gate) * vel);
    });
}

void Bell(Track& t, int64_t start, double gate, double note, float vel, float pan) {
    const double hz = MidiToHz(note);
    Osc car, mod;
    Render(t, start, gate + 1.2, pan, [&](double s) {
        const double index = 2.0 * std::exp(-s * 4.0) + 0.3;
        const float y = Sin01(car.phase + index * mod.Sine() / kTwoPi);
        car.Advance(hz);
        mod.Advance(hz * 3.5);
        return float(y * std::exp(-s * 2.6) * std::min(1.0, s / 0.002) * Release(s, gate + 0.8, 0.4) * vel);
    });
}

void Kick(Track& t, int64_t start, float vel) {
    Osc o;
    Noise noise(uint32_t(start) | 1u);
    Render(t, start, 0.45, 0.f, [&](double s) {
        const double f = 46.0 + 120.0 * std::exp(-s * 28.0);
        const float body = o.Sine();
        o.Advance(f);
        const float click = 0.25f * noise.Next() * float(std::exp(-s * 400.0));
        return float((SoftClip(body * 1.2f, 1.3f) * std::exp(-s * 7.5) + click) * vel);
    });
}

void Snare(Track& t, int64_t start, float vel, float pan) {
    Osc o;
    Noise noise(uint32_t(start) * 7u + 3u);
    Svf hp;
    hp.Set(1800.0, 0.8);
    Render(t, start, 0.3, pan, [&](double s) {
        const float tone = o.Sine() * float(std::exp(-s * 22.0));
        o.Advance(190.0 * (1.0 + 0.3 * std::exp(-s * 40.0)));
        hp.Process(noise.Next());
        const float rattle = (hp.hp + 0.4f * hp.bp) * float(std::exp(-s * 15.0));
        return float((0.55f * tone + 0.6f * rattle) * vel);
    });
}

void Clap(Track& t, int64_t start, float vel, float pan) {
    Noise noise(uint32_t(start) * 13u + 5u);
    Svf bp;
    bp.Set(1200.0, 1.6);
    Render(t, start, 0.25, pan, [&](double s) {
        double e = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double u = s - k * 0.011;
            if (u >= 0.0) e = std::max(e, std::exp(-u * 180.0));
        }
        if (s > 0.022) e = std::max(e, 0.7 * std::exp(-(s - 0.022) * 18.0));
        bp.Process(noise.Next());
        return float(bp.bp * 1.6 * e * vel);
    });
}

void HiHat(Track& t, int64_t start, float vel, bool open, float pan) {
    Noise noise(uint32_t(start) * 31u + 11u);
    Svf hp;
    hp.Set(7500.0, 0.9);
    const double decay = open ? 9.0 : 55.0;
    Render(t, start, open ? 0.4 : 0.09, pan, [&](double s) {
        hp.Process(noise.Next());
        return float(hp.hp * std::exp(-s * decay) * std::min(1.0, s / 0.001) * vel);
    });
}

void Shaker(Track& t, int64_t start, float vel, float pan) {
    Noise noise(uint32_t(start) * 17u + 7u);
    Svf bp;
    bp.Set(6500.0, 1.4);
    Render(t, start, 0.1, pan, [&](double s) {
        bp.Process(noise.Next());
        const double e = std::min(1.0, s / 0.012) * std::exp(-s * 38.0);
        return float(bp.bp * e * vel);
    });
}

void Crash(Track& t, int64_t start, float vel, float pan) {
    Noise noise(uint32_t(start) * 19u + 23u);
    Svf hp, ring;
    hp.Set(3800.0, 0.7);
    ring.Set(5200.0, 4.0);
    Render(t, start, 2.2, pan, [&](double s) {
        const float n = noise.Next();
        hp.Process(n);
        ring.Process(n);
        const double e = std::exp(-s * 2.1) * std::min(1.0, s / 0.002);
        return float((hp.hp + 0.5f * ring.bp) * e * vel);
    });
}

void Timpani(Track& t, int64_t start, double note, float vel) {
    const double hz = MidiToHz(note);
    Osc a, b, c;
    Noise noise(uint32_t(start) * 41u + 1u);
    Svf lp;
    lp.Set(900.0, 0.7);
    Render(t, start, 2.0, 0.f, [&](double s) {
        const double f = hz * (1.0 + 0.04 * std::exp(-s * 12.0));
        const float y = a.Sine() + 0.45f * b.Sine() * float(std::exp(-s * 3.0)) +
                        0.25f * c.Sine() * float(std::exp(-s * 5.0));
        a.Advance(f);
        b.Advance(f * 1.504);
        c.Advance(f * 1.742);
        lp.Process(noise.Next());
        const float mallet = lp.lp * float(std::exp(-s * 60.0));
        return float((y * std::exp(-s * 2.2) + mallet) * vel * std::min(1.0, s / 0.003));
    });
}

}  // namespace soundsynth
