// The generator's instruments. Each renders one note into a track: start frame, held length in
// seconds, MIDI pitch, velocity 0..1 and pan -1..1. Drums take no pitch.
#pragma once
#include <cstdint>

#include "Dsp.h"

namespace soundsynth {

// Melodic voices.
void ElectricPiano(Track& t, int64_t start, double gate, double note, float vel, float pan);
void Flute(Track& t, int64_t start, double gate, double note, float vel, float pan);
void SoftBass(Track& t, int64_t start, double gate, double note, float vel, float pan);
void Pluck(Track& t, int64_t start, double gate, double note, float vel, float pan);
void SawPad(Track& t, int64_t start, double gate, double note, float vel, float pan);
void SawStab(Track& t, int64_t start, double gate, double note, float vel, float pan);
void SquareLead(Track& t, int64_t start, double gate, double note, float vel, float pan);
void SawBass(Track& t, int64_t start, double gate, double note, float vel, float pan);
void Brass(Track& t, int64_t start, double gate, double note, float vel, float pan);
void Bell(Track& t, int64_t start, double gate, double note, float vel, float pan);

// Drums.
void Kick(Track& t, int64_t start, float vel);
void Snare(Track& t, int64_t start, float vel, float pan = 0.f);
void Clap(Track& t, int64_t start, float vel, float pan = 0.f);
void HiHat(Track& t, int64_t start, float vel, bool open, float pan = 0.f);
void Shaker(Track& t, int64_t start, float vel, float pan = 0.f);
void Crash(Track& t, int64_t start, float vel, float pan = 0.f);
void Timpani(Track& t, int64_t start, double note, float vel);

}  // namespace soundsynth
