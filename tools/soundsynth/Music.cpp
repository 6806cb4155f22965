// The two music loops. Each is written as chords, a bass line, a melody and drums on a beat grid
// whose length in samples is a whole number, so the loop is exactly bars x beats long.
#include <stdexcept>
#include <string>
#include <vector>

#include "Instruments.h"
#include "Mixdown.h"
#include "Sounds.h"

namespace soundsynth {

namespace {

// Turns tables of chords and melody steps into two finished stereo loops. A Song converts
// bar-and-beat positions to frames and beat lengths to seconds, the two units the instruments
// take. The backing is rendered bar by bar straight into the mix, while the tune goes through
// PlayMelody into a separate lead track, so the echo touches only the melody. The lead must be
// echoed before it is added to the mix, and Finish comes last because it measures the peak of the
// whole sum.
struct Step {
    double note;  // MIDI; 0 is a rest
    double beats;
};
using Bar = std::vector<Step>;

// Holds the tempo grid. The constructor truncates to whole samples, then multiplies back to prove
// nothing was lost. At 140 BPM a beat is kRate * 3 / 7 samples, so a rate of 44100 would give
// 18900 and pass, while 48000 would give 20571.43 and throw.
struct Song {
    int64_t samplesPerBeat;
    int bars;
    int beatsPerBar = 4;
    Song(double bpm, int barCount) : samplesPerBeat(int64_t(kRate * 60.0 / bpm)), bars(barCount) {
        // The multiple-of-four rule puts every sixteenth on a whole frame, and also makes the echo
        // time of three quarters of a beat exact.
        if (samplesPerBeat * bpm != kRate * 60.0 || samplesPerBeat % 4 != 0)
            throw std::logic_error("tempo must give a whole number of samples per sixteenth");
    }
    int64_t frames() const { return samplesPerBeat * beatsPerBar * bars; }
    // Bars and beats both count from 0, so At(1, 2.5) is 6.5 beats in. Adding 0.5 before the cast
    // rounds to the nearest frame, which holds only for positions that are not negative.
    int64_t At(int bar, double beat) const {
        return int64_t((bar * beatsPerBar + beat) * double(samplesPerBeat) + 0.5);
    }
    double Seconds(double beats) const { return beats * double(samplesPerBeat) / kRate; }
};

using Voice = void (*)(Track&, int64_t, double, double, float, float);

// Plays a melody written bar by bar; each bar must fill exactly its beats.
void PlayMelody(Track& t, const Song& song, int firstBar, const std::vector<Bar>& bars, Voice voice, float vel,
                float pan, double legato = 0.92) {
    // A rest plays nothing but still moves the beat on. The legato factor shortens only the
    // sounding length, not the step: at 0.92 a one-beat note is held for 0.92 beats and the next
    // still starts a full beat later.
    for (size_t b = 0; b < bars.size(); ++b) {
        double beat = 0.0;
        for (const Step& s : bars[b]) {
            if (s.note > 0) voice(t, song.At(firstBar + int(b), beat), song.Seconds(s.beats * legato), s.note, vel, pan);
            beat += s.beats;
        }
        // The exact comparison works because the steps are halves and whole beats, which doubles
        // add without error; triplet lengths such as 1.0 / 3 could miss by rounding and throw. The
        // bar number in the message counts from 1.
        if (beat != song.beatsPerBar)
            throw std::logic_error("melody bar " + std::to_string(firstBar + int(b) + 1) + " has " +
                                   std::to_string(beat) + " beats");
    }
}

// Pitches are MIDI numbers. The second bass pitch need not lie a fifth above the root: Bb drops
// from 46 to 41, and CE goes from 40 to 43.
struct Chord {
    std::vector<double> notes;
    double root, fifth;
};

}  // namespace

engine::WavData MusicHome() {
    const Song song(100.0, 16);
    Track mix(song.frames(), 2, true), lead(song.frames(), 2, true);

    const Chord F{{57, 60, 65}, 41, 48}, CE{{55, 60, 64}, 40, 43}, Dm{{57, 62, 65}, 38, 45},
        Bb{{58, 62, 65}, 46, 41}, C{{55, 60, 64}, 48, 43}, C7{{55, 58, 64}, 48, 43};
    // One entry per bar, indexed directly by the bar number, so the list must be at least as long
    // as the song's 16 bars.
    const std::vector<Chord> chords{F, CE, Dm, Bb, F, C, Bb, C, F, CE, Dm, Bb, F, C, Bb, C7};

    for (int bar = 0; bar < song.bars; ++bar) {
        const Chord& c = chords[size_t(bar)];
        // Electric piano: a long chord on one and a softer push on the "and" of three.
        for (size_t i = 0; i < c.notes.size(); ++i) {
            // Spreads the three chord notes at -0.35, 0 and 0.35; a chord with more notes would
            // keep moving right.
            const float pan = -0.35f + 0.35f * float(i);
            ElectricPiano(mix, song.At(bar, 0), song.Seconds(2.3), c.notes[i], 0.33f, pan);
            ElectricPiano(mix, song.At(bar, 2.5), song.Seconds(1.3), c.notes[i], 0.22f, pan);
        }
        // Bass: root, a pickup, the fifth, and an octave leading into the next bar.
        SoftBass(mix, song.At(bar, 0), song.Seconds(1.4), c.root, 0.75f, 0.f);
        SoftBass(mix, song.At(bar, 1.5), song.Seconds(0.4), c.root, 0.5f, 0.f);
        SoftBass(mix, song.At(bar, 2), song.Seconds(1.4), c.fifth, 0.65f, 0.f);
        SoftBass(mix, song.At(bar, 3.5), song.Seconds(0.4), c.root + 12, 0.45f, 0.f);
        // Second time round a plucked arpeggio adds motion.
        if (bar >= 8) {
            // Steps 0 to 2 pick a chord note raised one octave, and step 3 is the first note
            // raised two. For F that gives 69, 72, 77, 81, 77, 72, 77, 72. The chord must have at
            // least three notes.
            const double pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
            for (int k = 0; k < 8; ++k) {
                const double idx = pattern[k];
                const double note = idx < 3 ? c.notes[size_t(idx)] + 12 : c.notes[0] + 24;
                Pluck(mix, song.At(bar, k * 0.5), song.Seconds(0.45), note, 0.22f, 0.45f);
            }
        }
        // Drums: a light groove that fills in after the first four bars.
        Kick(mix, song.At(bar, 0), 0.7f);
        Kick(mix, song.At(bar, 2), bar < 4 ? 0.45f : 0.6f);
        if (bar >= 4) {
            Clap(mix, song.At(bar, 1), 0.32f, -0.1f);
            Clap(mix, song.At(bar, 3), 0.32f, -0.1f);
            // An extra kick pushes into the next four-bar group. The enclosing test leaves out bar
            // 3, so it falls in bars 7, 11 and 15.
            if (bar % 4 == 3) Kick(mix, song.At(bar, 3.5), 0.4f);
        }
        for (int k = 0; k < 8; ++k) Shaker(mix, song.At(bar, k * 0.5), k % 2 ? 0.16f : 0.09f, 0.4f);
    }

    // One row per bar, each adding up to four beats. The closing half-beat rest leaves a gap
    // before the loop starts again.
    const std::vector<Bar> tune{
        {{69, 1}, {72, 1}, {77, 1.5}, {76, 0.5}},
        {{76, 1}, {74, 0.5}, {72, 1.5}, {67, 1}},
        {{69, 1.5}, {70, 0.5}, {72, 1}, {74, 1}},
        {{74, 2}, {72, 1}, {70, 1}},
        {{69, 1}, {72, 1}, {77, 1}, {81, 1}},
        {{79, 1.5}, {77, 0.5}, {76, 1}, {72, 1}},
        {{74, 1}, {77, 1}, {74, 1}, {70, 1}},
        {{67, 1}, {72, 1}, {76, 2}},
        {{69, 1}, {72, 1}, {77, 1.5}, {76, 0.5}},
        {{76, 1}, {74, 0.5}, {72, 1.5}, {67, 1}},
        {{69, 1.5}, {70, 0.5}, {72, 1}, {74, 1}},
        {{77, 2}, {74, 1}, {70, 1}},
        {{69, 1}, {72, 1}, {77, 1}, {81, 1}},
        {{79, 1.5}, {77, 0.5}, {76, 1}, {72, 1}},
        {{74, 1}, {72, 1}, {70, 1}, {69, 1}},
        {{72, 1.5}, {70, 0.5}, {67, 1.5}, {0, 0.5}},
    };
    PlayMelody(lead, song, 0, tune, Flute, 0.5f, 0.1f);
    // Three sixteenths of delay, 0.45 s at this tempo, so repeats fall between the beats.
    Echo(lead, song.samplesPerBeat * 3 / 4, 0.35f, 0.5f);
    mix.AddTrack(lead, 1.f);
    return Finish(mix, 0.85f);
}

engine::WavData MusicGameplay() {
    const Song song(140.0, 20);
    Track mix(song.frames(), 2, true), lead(song.frames(), 2, true);

    const Chord Am{{57, 60, 64}, 45, 52}, F{{57, 60, 65}, 41, 48}, C{{55, 60, 64}, 48, 55},
        G{{55, 59, 62}, 43, 50}, E{{56, 59, 64}, 40, 47}, Em{{55, 59, 64}, 40, 47}, Dm{{57, 62, 65}, 38, 45};
    const std::vector<Chord> chords{Am, F, C, G, Am, F, C, G, Am, F, G, E, F, G, Em, Am, Dm, G, E, E};

    for (int bar = 0; bar < song.bars; ++bar) {
        const Chord& c = chords[size_t(bar)];
        // The first four bars are an intro without pad or melody; this boundary must match the
        // first bar given to PlayMelody below.
        const bool full = bar >= 4;
        // Off-beat stabs carry the groove; a soft pad fills behind the melody.
        for (int k = 0; k < 4; ++k)
            for (size_t i = 0; i < c.notes.size(); ++i)
                SawStab(mix, song.At(bar, k + 0.5), song.Seconds(0.25), c.notes[i], 0.2f, -0.3f + 0.3f * float(i));
        // The pad sits an octave below the stabs and is panned the opposite way, so the same chord
        // note sounds on both sides.
        if (full)
            for (size_t i = 0; i < c.notes.size(); ++i)
                SawPad(mix, song.At(bar, 0), song.Seconds(3.6), c.notes[i] - 12, 0.14f, 0.4f - 0.4f * float(i));
        // Eighth-note bass with octave jumps.
        const double line[8] = {0, 0, 12, 0, 0, 12, 0, 7};
        for (int k = 0; k < 8; ++k)
            SawBass(mix, song.At(bar, k * 0.5), song.Seconds(0.4), c.root + line[k], k % 2 ? 0.5f : 0.65f, 0.f);
        // Drums: four on the floor, backbeat, hats; a snare fill every fourth bar.
        for (int k = 0; k < 4; ++k) Kick(mix, song.At(bar, k), 0.8f);
        // With 20 bars the last one is already a fourth bar; the second test keeps a fill before
        // the loop point if the bar count changes.
        const bool fill = bar % 4 == 3 || bar == song.bars - 1;
        Snare(mix, song.At(bar, 1), 0.55f);
        if (fill) {
            // Four sixteenths on the last beat, rising in velocity from 0.3 to 0.6, take the place
            // of the second backbeat.
            for (int k = 0; k < 4; ++k) Snare(mix, song.At(bar, 3 + 0.25 * k), 0.3f + 0.1f * float(k), 0.1f);
        } else {
            Snare(mix, song.At(bar, 3), 0.55f);
        }
        // Off-beat hats are the louder ones. The open hat on the last eighth is left out in fill
        // bars, where the snare roll is playing.
        for (int k = 0; k < 8; ++k)
            HiHat(mix, song.At(bar, k * 0.5), k % 2 ? 0.26f : 0.14f, k == 7 && !fill, 0.35f);
        if (bar == 0 || bar == 4 || bar == 12) Crash(mix, song.At(bar, 0), 0.3f, -0.4f);
    }

    // Sixteen rows starting at bar 4 fill the song exactly to its twentieth bar.
    const std::vector<Bar> tune{
        {{69, 0.5}, {72, 0.5}, {76, 1}, {74, 0.5}, {72, 0.5}, {76, 1}},
        {{77, 1.5}, {76, 0.5}, {72, 1}, {69, 1}},
        {{67, 0.5}, {72, 0.5}, {76, 0.5}, {79, 0.5}, {76, 1}, {72, 1}},
        {{74, 1.5}, {71, 0.5}, {67, 1}, {71, 1}},
        {{69, 0.5}, {72, 0.5}, {76, 1}, {81, 1}, {79, 0.5}, {76, 0.5}},
        {{77, 1}, {81, 1}, {79, 0.5}, {77, 0.5}, {76, 1}},
        {{74, 1}, {79, 1}, {77, 0.5}, {76, 0.5}, {74, 1}},
        {{76, 1.5}, {74, 0.5}, {71, 1}, {68, 1}},
        {{81, 1}, {79, 0.5}, {77, 0.5}, {72, 1}, {77, 1}},
        {{79, 1}, {77, 0.5}, {74, 0.5}, {71, 1}, {74, 1}},
        {{76, 1}, {79, 1}, {83, 1.5}, {79, 0.5}},
        {{81, 2}, {76, 1}, {72, 1}},
        {{74, 0.5}, {77, 0.5}, {81, 1}, {79, 0.5}, {77, 0.5}, {74, 1}},
        {{71, 0.5}, {74, 0.5}, {79, 1}, {77, 0.5}, {74, 0.5}, {71, 1}},
        {{68, 1}, {71, 1}, {76, 1}, {80, 1}},
        {{76, 1.5}, {74, 0.5}, {71, 1}, {68, 1}},
    };
    // Holding each note for 0.85 of its step leaves wider gaps than the default, which separates
    // the quicker notes.
    PlayMelody(lead, song, 4, tune, SquareLead, 0.34f, 0.f, 0.85);
    Echo(lead, song.samplesPerBeat * 3 / 4, 0.3f, 0.45f);
    mix.AddTrack(lead, 1.f);
    return Finish(mix, 0.85f);
}

}  // namespace soundsynth
