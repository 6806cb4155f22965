// Jingles and effects: the victory fanfare and the defeat "wah-wah", the button click, the two
// captain roars, and the battle's hit, shot and explosion.
#include <algorithm>
#include <cmath>

#include "Instruments.h"
#include "Mixdown.h"
#include "Sounds.h"

namespace soundsynth {

namespace {

// Renders each one-shot to a finished WAV in one of two ways. The jingles place instrument notes
// at times in seconds, turned into frames here by truncation. The other sounds compute one sample
// at a time in a lambda run by Each, with oscillators, noise and filters captured by reference so
// their state carries from frame to frame. No track here is circular, so Finish fades the tail,
// then scales the peak; levels within a sound therefore matter only relative to each other.
int64_t Frames(double seconds) { return int64_t(seconds * kRate); }

// Visits frames strictly in order, which the stateful lambdas depend on. Time is worked out from
// the frame index rather than summed, so rounding does not build up.
template <class F>
void Each(Track& t, F&& f) {
    for (int64_t i = 0; i < t.frames(); ++i) f(i, double(i) / kRate);
}

// A throat: a buzzing pulse with jittered pitch, a growl and breath noise, shaped by three formants.
struct RoarVoice {
    // Pitch in Hz at the start, peak and end; the peak time is in seconds and must come before the
    // end of the sound.
    double f0Start, f0Peak, f0End, peakAt;
    double growlHz, growlDepth, noiseMix;
    // The sweep is the time in seconds the formants take to move from the first set to the second,
    // after which they stay put.
    double formantsFrom[3], formantsTo[3], sweep;
    double attack, decayFrom;
    uint32_t seed;
};

engine::WavData Roar(const RoarVoice& v, double length) {
    Track t(Frames(length), 1, false);
    Osc pulse, growl;
    // The second seed is derived from the first so the pitch jitter does not follow the breath
    // noise.
    Noise noise(v.seed), jitterNoise(v.seed * 3 + 1);
    OnePole jitter;
    jitter.Set(18.0);
    Svf f[3];
    const float gains[3] = {1.f, 0.65f, 0.28f};
    Each(t, [&](int64_t i, double s) {
        // Two straight lines meeting at the peak. CaptainRoar1 climbs from 85 to 125 Hz in 0.35 s,
        // then falls to 68 at 1.5 s, passing 96.5 at 0.925 s.
        const double f0 = s < v.peakAt ? v.f0Start + (v.f0Peak - v.f0Start) * (s / v.peakAt)
                                       : v.f0Peak + (v.f0End - v.f0Peak) * ((s - v.peakAt) / (length - v.peakAt));
        // Filtered noise makes the pitch waver instead of jumping at every sample.
        const double hz = f0 * (1.0 + 0.06 * jitter.Lp(jitterNoise.Next()));
        const float src = pulse.Saw(hz) * float(1.0 - v.noiseMix) + noise.Next() * float(v.noiseMix);
        pulse.Advance(hz);
        // The growl only ever lowers the level: a depth of 0.45 swings it between 1 and 0.55.
        const float am = float(1.0 - v.growlDepth * (0.5 + 0.5 * growl.Sine()));
        growl.Advance(v.growlHz);
        const double mix = std::min(1.0, s / v.sweep);
        float y = 0.f;
        // The filters are retuned on every sample because the formants move; each keeps its own
        // state, so the three must not share one.
        for (int k = 0; k < 3; ++k) {
            f[k].Set(v.formantsFrom[k] + (v.formantsTo[k] - v.formantsFrom[k]) * mix, 5.0 + k);
            f[k].Process(src * am);
            y += f[k].bp * gains[k];
        }
        // The decay factor starts at exactly 1, so there is no step where it takes over. In
        // CaptainRoar1 it runs from 0.75 to 1.5 s and ends near exp(-3.75), about 0.02.
        const double env = std::min(1.0, s / v.attack) *
                           (s > v.decayFrom ? std::exp(-(s - v.decayFrom) * 5.0) : 1.0);
        // The envelope is applied after the saturation, so the roar fades without its distortion
        // thinning out.
        t.l[size_t(i)] = std::tanh(2.2f * y) * float(env);
    });
    return Finish(t, 0.9f);
}

}  // namespace

engine::WavData SoundVictory() {
    Track t(Frames(3.4), 2, false);
    // Each row is start in seconds, held length in seconds and MIDI pitch; every note is doubled
    // an octave lower.
    const double hits[4][3] = {{0.00, 0.11, 67}, {0.12, 0.11, 72}, {0.24, 0.11, 76}, {0.36, 0.42, 79}};
    for (auto& h : hits) {
        Brass(t, Frames(h[0]), h[1], h[2], 0.8f, 0.1f);
        Brass(t, Frames(h[0]), h[1], h[2] - 12, 0.5f, -0.1f);
    }
    Brass(t, Frames(0.82), 0.13, 76, 0.75f, 0.1f);
    const double chordAt = 0.98;
    // Centring on 66 spreads the chord by pitch, from -0.5 for note 60 to 0.5 for note 72.
    for (double n : {60.0, 64.0, 67.0, 72.0}) Brass(t, Frames(chordAt), 1.7, n, 0.55f, float((n - 66.0) / 12.0));
    Brass(t, Frames(chordAt), 1.7, 79, 0.8f, 0.f);
    Timpani(t, 0, 48, 0.7f);
    Timpani(t, Frames(chordAt), 48, 0.9f);
    Timpani(t, Frames(chordAt), 43, 0.5f);
    Crash(t, Frames(chordAt), 0.35f, 0.3f);
    const double sparkle[5] = {84, 88, 91, 96, 100};
    // Five bells climb 0.09 s apart while moving from left to right, the last one starting at 1.34
    // s.
    for (int k = 0; k < 5; ++k) Bell(t, Frames(chordAt + 0.09 * k), 0.2, sparkle[k], 0.22f, -0.5f + 0.25f * float(k));
    Echo(t, Frames(0.18), 0.25f, 0.3f);
    return Finish(t, 0.85f);
}

engine::WavData SoundFailed() {
    Track t(Frames(3.3), 2, false);
    // Four falling notes, the last one long, over a quiet minor chord.
    const double steps[4][3] = {{0.0, 0.34, 55}, {0.45, 0.34, 54}, {0.9, 0.34, 53}, {1.35, 1.25, 52}};
    for (auto& s : steps) {
        Brass(t, Frames(s[0]), s[1], s[2], 0.55f, 0.f);
        Brass(t, Frames(s[0]), s[1], s[2] + 12, 0.3f, 0.15f);
    }
    for (double n : {45.0, 48.0, 52.0}) SawPad(t, Frames(1.35), 1.4, n, 0.22f, float((n - 48.0) / 8.0));
    Timpani(t, Frames(1.35), 40, 0.7f);
    Echo(t, Frames(0.22), 0.2f, 0.25f);
    return Finish(t, 0.8f);
}

engine::WavData ButtonClick() {
    Track t(Frames(0.07), 1, false);
    Osc tone, tock;
    Noise noise(77);
    Svf hp;
    hp.Set(4000.0, 0.8);
    Each(t, [&](int64_t i, double s) {
        hp.Process(noise.Next());
        // Three layers with different decays: the noise tick is down to a third after about 1.4
        // ms, while the two tones last long enough to give the click its pitch.
        const float y = tone.Sine() * float(std::exp(-s * 85.0)) + 0.45f * tock.Sine() * float(std::exp(-s * 60.0)) +
                        0.5f * hp.hp * float(std::exp(-s * 700.0));
        // The pitch slides from 1850 to about 1573 Hz. The 0.07 here is the length of the track,
        // so the two must change together.
        tone.Advance(1850.0 * (1.0 - 0.15 * s / 0.07));
        tock.Advance(620.0);
        t.l[size_t(i)] = y * float(std::min(1.0, s / 0.0005));
    });
    return Finish(t, 0.7f);
}

engine::WavData CaptainRoar1() {
    // Values are matched to RoarVoice by position, so reordering its fields would silently change
    // the sound.
    return Roar({85, 125, 68, 0.35, 27, 0.45, 0.3, {680, 1100, 2500}, {720, 1180, 2600}, 0.3, 0.12, 0.75, 1234},
                1.5);
}

engine::WavData CaptainRoar2() {
    // Higher and shorter than the first, and its lowest formant more than doubles, from 320 to
    // 760, so the sound opens up as it swells.
    return Roar({105, 165, 88, 0.25, 34, 0.55, 0.42, {320, 880, 2300}, {760, 1250, 2700}, 0.4, 0.07, 0.55, 4321},
                1.15);
}

engine::WavData Hit() {
    Track t(Frames(0.32), 1, false);
    Osc thump;
    Noise noise(99);
    Svf lp, bp;
    lp.Set(1800.0, 0.7);
    bp.Set(3000.0, 2.0);
    Each(t, [&](int64_t i, double s) {
        const float body = thump.Sine() * float(std::exp(-s * 16.0));
        // The pitch drops from 155 towards 55 Hz, most of it within the first tenth of a second.
        thump.Advance(55.0 + 100.0 * std::exp(-s * 30.0));
        // One noise value feeds both filters; a second call to Next would give them different
        // noise.
        const float n = noise.Next();
        lp.Process(n);
        bp.Process(n);
        t.l[size_t(i)] = body + 0.6f * lp.lp * float(std::exp(-s * 28.0)) + 0.5f * bp.bp * float(std::exp(-s * 55.0));
    });
    return Finish(t, 0.9f);
}

engine::WavData Shot() {
    Track t(Frames(0.36), 1, false);
    Osc zap;
    Noise noise(5);
    Svf bp;
    Each(t, [&](int64_t i, double s) {
        const float tone = zap.Sine() * float(std::exp(-s * 11.0));
        // The tone falls from 1500 towards 250 Hz while the noise band below follows it down from
        // 4300 towards 800.
        zap.Advance(250.0 + 1250.0 * std::exp(-s * 14.0));
        bp.Set(800.0 + 3500.0 * std::exp(-s * 9.0), 1.8);
        bp.Process(noise.Next());
        t.l[size_t(i)] = (0.8f * tone + 0.6f * bp.bp * float(std::exp(-s * 13.0))) * float(std::min(1.0, s / 0.002));
    });
    return Finish(t, 0.85f);
}

engine::WavData Explosion() {
    Track t(Frames(2.2), 2, false);
    Osc boom;
    // Separate noise for each side makes the rumble wide, while the single low tone stays in the
    // centre.
    Noise nl(11), nr(12), crackle(13);
    Svf fl, fr, ck;
    ck.Set(2500.0, 1.2);
    Each(t, [&](int64_t i, double s) {
        const double cutoff = 150.0 + 5000.0 * std::exp(-s * 3.2);
        fl.Set(cutoff, 0.8);
        fr.Set(cutoff * 0.93, 0.8);
        fl.Process(nl.Next());
        fr.Process(nr.Next());
        const float rumble = float(std::exp(-s * 2.2));
        const float low = boom.Sine() * float(std::exp(-s * 2.8));
        boom.Advance(28.0 + 32.0 * std::exp(-s * 5.0));
        // Sparse crackles, thinning out as the blast dies.
        const bool pop = (crackle.Next() * 0.5f + 0.5f) < 0.004f * float(std::exp(-s * 2.0));
        // A pop is a one-frame impulse that sets the filter ringing. Its threshold starts at 0.004
        // on a 0 to 1 scale and is about 0.0005 after one second.
        ck.Process(pop ? 1.f : 0.f);
        const float c = 3.f * ck.bp;
        const float attack = float(std::min(1.0, s / 0.004));
        t.l[size_t(i)] = (fl.lp * rumble + 0.9f * low + c) * attack;
        t.r[size_t(i)] = (fr.lp * rumble + 0.9f * low + 0.8f * c) * attack;
    });
    return Finish(t, 0.9f);
}

}  // namespace soundsynth
