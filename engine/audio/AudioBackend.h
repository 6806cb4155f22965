// Where sources send their sound: the SDL_mixer device, or the null backend of headless runs and
// tests, which plays nothing but remembers every voice so tests can see what would be heard.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// One playing instance of a clip; 0 is "no voice".
using VoiceId = uint64_t;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip from its beginning; 0 when it cannot be played (no free channel, bad data).
    virtual VoiceId Play(const AudioClip& clip, bool loop, float gain) = 0;
    // Harmless for a voice that has ended or was never started.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void Pause(VoiceId voice, bool paused) = 0;
    // Whether the device still plays the voice (the null backend: until it is stopped).
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// The backend every source plays through, chosen once at start. Until then, and in tests, it is
// the null backend.
class Audio {
public:
    static IAudioBackend& backend();
    // Opens the sound device through SDL_mixer; on failure logs why and keeps the null backend.
    static bool UseSdlBackend();
    // Back to silence (closes the device if one was open). Answers the null backend for inspection.
    static class NullAudioBackend& UseNullBackend();
    static void Shutdown() { UseNullBackend(); }
};

}  // namespace engine
