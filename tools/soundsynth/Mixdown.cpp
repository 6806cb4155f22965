#include "Mixdown.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

void Echo(Track& t, int64_t delay, float feedback, float wet) {
    const int64_t n = t.frames();
    if (delay <= 0 || delay >= n) return;
    std::vector<float> el(size_t(n), 0.f), er(size_t(n), 0.f);
    // A loop needs the echo of its own end at its start: run twice so the wrap settles.
    const int passes = t.circular ? 2 : 1;
    for (int p = 0; p < passes; ++p) {
        for (int64_t i = 0; i < n; ++i) {
            int64_t j = i - delay;
            if (j < 0) {
                if (!t.circular) continue;
                j += n;
            }
            // Left echoes the right (and the dry mid), right echoes the left: the bounce.
            const float dryMid = 0.5f * (t.l[size_t(j)] + t.r[size_t(j)]);
            el[size_t(i)] = feedback * (dryMid + er[size_t(j)]);
            er[size_t(i)] = feedback * el[size_t(j)];
        }
    }
    for (int64_t i = 0; i < n; ++i) {
        t.l[size_t(i)] += wet * el[size_t(i)];
        t.r[size_t(i)] += wet * er[size_t(i)];
    }
}

engine::WavData Finish(Track& t, float peak) {
    const int64_t n = t.frames();
    if (t.circular) {
        const int64_t fade = kRate * 3 / 1000;
        for (int64_t d = 0; d < fade && d < n / 2; ++d) {
            const float w = float(0.5 - 0.5 * std::cos(kPi * double(d) / double(fade)));
            t.l[size_t(d)] *= w;
            t.r[size_t(d)] *= w;
            if (d > 0) {
                t.l[size_t(n - d)] *= w;
                t.r[size_t(n - d)] *= w;
            }
        }
    } else {
        // One-shots: a short fade at the very end so nothing is cut mid-wave.
        const int64_t fade = std::min<int64_t>(n, kRate / 100);
        for (int64_t k = 0; k < fade; ++k) {
            const float w = float(k) / float(fade);
            t.l[size_t(n - 1 - k)] *= w;
            t.r[size_t(n - 1 - k)] *= w;
        }
    }
    float maxAbs = 1e-9f;
    for (int64_t i = 0; i < n; ++i) maxAbs = std::max({maxAbs, std::fabs(t.l[size_t(i)]), std::fabs(t.r[size_t(i)])});
    // Drive the limiter lightly: the loudest peak lands on `peak`, quieter material stays linear.
    const float drive = 1.3f;
    const float norm = 1.f / maxAbs;
    const float outGain = peak / std::tanh(drive);
    engine::WavData out;
    out.info.sampleRate = kRate;
    out.info.channels = t.channels;
    out.info.frames = n;
    out.samples.resize(size_t(n * t.channels));
    auto q = [&](float x) {
        const float y = std::tanh(x * norm * drive) * outGain;
        return int16_t(std::lround(std::clamp(y, -1.f, 1.f) * 32767.f));
    };
    for (int64_t i = 0; i < n; ++i) {
        if (t.channels == 1) {
            out.samples[size_t(i)] = q(t.l[size_t(i)]);
        } else {
            out.samples[size_t(2 * i)] = q(t.l[size_t(i)]);
            out.samples[size_t(2 * i + 1)] = q(t.r[size_t(i)]);
        }
    }
    return out;
}

}  // namespace soundsynth
