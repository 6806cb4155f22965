// The sound device through SDL_mixer: one mixer channel per voice, clips decoded once per file.
// SDL headers stay in the .cpp.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public IAudioBackend {
public:
    // Opens the device (SDL_AUDIODRIVER picks the driver; "dummy" mixes without hardware).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    VoiceId Play(const AudioClip& clip, bool loop, float gain) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void Pause(VoiceId voice, bool paused) override;
    bool IsPlaying(VoiceId voice) const override;

    // The gain the device applies to the voice now (0 for a voice that ended).
    float ChannelGain(VoiceId voice) const;
    // Decoded length of the clip's samples at the device rate, in seconds (0 when not loaded).
    double DecodedLength(const AudioClip& clip);
    const std::string& driverName() const { return driver_; }

private:
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(VoiceId voice) const;  // -1 when the voice no longer owns its channel

    std::map<std::string, Mix_Chunk*> chunks_;  // by file; a failed decode is kept as null
    void SetChannelGain(int ch, float gain);

    std::vector<VoiceId> owner_;                // voice currently on each channel
    // Exact per-channel gain, applied to the samples on the audio thread (SDL_mixer's own channel
    // volume has only 128 linear steps, too coarse near the audible minimum of -50 dB).
    std::unique_ptr<std::atomic<float>[]> gains_;
    bool sampleGain_ = false;  // the device format is 16-bit, so the exact gain can be used
    uint64_t generation_ = 0;
    int frequency_ = 0, channels_ = 0;
    unsigned short format_ = 0;
    std::string driver_;
};

}  // namespace engine
