// Every sound the game ships, rendered from code. Music comes back as sample-exact loops.
#pragma once
#include "engine/audio/WavFile.h"

namespace soundsynth {

engine::WavData MusicHome();      // calm F major loop, 100 BPM, 16 bars
engine::WavData MusicGameplay();  // driving A minor loop, 140 BPM, 20 bars
engine::WavData SoundVictory();
engine::WavData SoundFailed();
engine::WavData ButtonClick();
engine::WavData CaptainRoar1();
engine::WavData CaptainRoar2();
engine::WavData Hit();
engine::WavData Shot();
engine::WavData Explosion();

}  // namespace soundsynth
