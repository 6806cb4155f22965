/*
 * Records voices instead of sounding them, each under its own id counted up from next_; an unknown
 * id is ignored, or answered with null by Find.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

VoiceId NullAudioBackend::Play(const AudioClip& clip, bool loop, float gain) {
    const VoiceId id = next_++;
    // Only the clip's address is kept, and VoicesOf compares addresses: two clip objects of the
    // same file count apart.
    voices_[id] = Voice{&clip, loop, false, gain};
    ++plays_;
    return id;
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudioBackend::Pause(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

int NullAudioBackend::VoicesOf(const AudioClip& clip) const {
    int n = 0;
    for (auto& [id, v] : voices_)
        if (v.clip == &clip) ++n;
    return n;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
