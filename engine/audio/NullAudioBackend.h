// A backend without a device: voices are bookkeeping only. Tests read which clips would be heard,
// how many voices overlap and at what gain.
#pragma once
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public IAudioBackend {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        bool loop = false, paused = false;
        float gain = 1.f;
    };

    const char* name() const override { return "null"; }
    VoiceId Play(const AudioClip& clip, bool loop, float gain) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void SetGain(VoiceId voice, float gain) override;
    void Pause(VoiceId voice, bool paused) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }

    // Voices started and not yet stopped.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    int VoicesOf(const AudioClip& clip) const;
    const Voice* Find(VoiceId voice) const;
    int playCount() const { return plays_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    int plays_ = 0;
};

}  // namespace engine
