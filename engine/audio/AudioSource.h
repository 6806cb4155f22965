// Plays one clip on its node: looping or once, at a volume, routed through a mixer group. Playback
// position follows the unscaled frame clock (sound is not slowed by the time scale), so isPlaying()
// is exact in headless runs too: a one-shot stops being "playing" once its length has passed.
// Disabling or deactivating the source stops it; pausing the application pauses it.
#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class World;

class AudioSource : public Component {
public:
    ENGINE_COMPONENT(AudioSource)
    AudioSource() = default;
    // A copy has the same settings and is stopped.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.f;       // linear, 0..1
    bool playOnAwake = false;  // starts each time the source becomes enabled
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // From the start of the clip; a source already playing restarts (one voice, never two).
    // Without a clip, or while disabled, nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (wraps for a loop); 0 when stopped.
    double time() const;
    double clipLength() const;
    // Volume times the mixer group's gain: what the device is told.
    float EffectiveGain() const;
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioWorld;
    double Elapsed() const;
    bool Tick();  // per frame while playing; false once finished
    void Release();

    VoiceId voice_ = 0;
    bool playing_ = false, appPaused_ = false;
    double start_ = 0.0, pausedAt_ = 0.0;
    float appliedGain_ = -1.f;
    World* world_ = nullptr;  // where this source is registered as playing
};

}  // namespace engine
