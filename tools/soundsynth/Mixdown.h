// Finishing a track into a WAV: echo, level, and for loops a seamless, zero-crossing loop point.
#pragma once
#include <cstdint>

#include "Dsp.h"
#include "engine/audio/WavFile.h"

namespace soundsynth {

// Ping-pong echo: the wet signal bounces between left and right every `delay` frames. On a looping
// track the echo wraps round the loop point like everything else.
void Echo(Track& t, int64_t delay, float feedback, float wet);

// Scales to `peak` (0..1) through a gentle limiter. A looping track is also faded to silence over a
// few milliseconds either side of its loop point, so both ends sit on zero and join without a click.
engine::WavData Finish(Track& t, float peak);

}  // namespace soundsynth
