/*
 * Play starts a backend voice, notes the unscaled start time and registers the source with the
 * current world's AudioWorld, which calls Tick each frame until it answers false. Whether a clip
 * is still playing is worked out from that start time and the clip length, not asked of the
 * backend. Ending playback goes through Release, which stops the voice; Stop also takes the source
 * off the world's list.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnAwake(o.playOnAwake),
      outputAudioMixerGroup(o.outputAudioMixerGroup) {}

AudioSource::~AudioSource() { Stop(); }

float AudioSource::EffectiveGain() const {
    // NaN needs its own test, since the clamp would turn it into full volume: std::min(1.f, NaN)
    // answers 1.
    const float v = std::isnan(volume) ? 0.f : std::max(0.f, std::min(1.f, volume));
    return outputAudioMixerGroup ? v * outputAudioMixerGroup->EffectiveGain() : v;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        LogWarning("audio: cannot play a disabled audio source on \"" + (node() ? node()->name() : std::string()) +
                   "\"");
        return;
    }
    // Release rather than Stop: the old voice ends, but an existing world registration is kept for
    // the restart.
    Release();
    if (!clip) {  // a missing clip was reported when it failed to load: silence, nothing more
        Stop();
        return;
    }
    start_ = Time::unscaledTimeAsDouble();
    pausedAt_ = start_;
    playing_ = true;
    appliedGain_ = EffectiveGain();
    voice_ = Audio::backend().Play(*clip, loop, appliedGain_);
    // A source started while the application is paused has its voice held until the resume.
    if (appPaused_) Audio::backend().Pause(voice_, true);
    if (!world_ && World::HasCurrent()) {
        world_ = &World::Current();
        world_->Service<AudioWorld>().Add(this);
    }
}

void AudioSource::Release() {
    if (voice_) Audio::backend().Stop(voice_);
    voice_ = 0;
    playing_ = false;
}

void AudioSource::Stop() {
    Release();
    if (world_) {
        if (auto* aw = world_->FindService<AudioWorld>()) aw->Remove(this);
        world_ = nullptr;
    }
}

double AudioSource::Elapsed() const {
    const double now = appPaused_ ? pausedAt_ : Time::unscaledTimeAsDouble();
    return std::max(0.0, now - start_);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    return loop || Elapsed() < clip->length();
}

double AudioSource::time() const {
    if (!isPlaying()) return 0.0;
    const double len = clip->length();
    const double t = Elapsed();
    // A 2 s loop is at 1 s when 5 s have elapsed; a zero length skips fmod, which would give NaN.
    return loop && len > 0.0 ? std::fmod(t, len) : t;
}

double AudioSource::clipLength() const { return clip ? clip->length() : 0.0; }

bool AudioSource::Tick() {
    // Also false when `clip` was cleared during playback, so AudioWorld drops the source then too.
    if (!isPlaying()) return false;
    const float g = EffectiveGain();
    if (g != appliedGain_) {
        appliedGain_ = g;
        Audio::backend().SetGain(voice_, g);
    }
    return true;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::OnApplicationPause(bool paused) {
    if (paused == appPaused_) return;
    const double now = Time::unscaledTimeAsDouble();
    if (paused) {
        pausedAt_ = now;
    } else {
        // Started at 10, paused at 12, resumed at 17: start_ becomes 15 and Elapsed() is 2 again.
        start_ += now - pausedAt_;  // the paused stretch does not count as playback
    }
    appPaused_ = paused;
    if (voice_) Audio::backend().Pause(voice_, paused);
}

}  // namespace engine
