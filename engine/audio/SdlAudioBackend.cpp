/*
 * Plays clips on SDL_mixer channels and hands out voice ids that stop working once their channel
 * is given to another sound. Open sets up the device and the per-channel tables. Play then decodes
 * or reuses a chunk, picks a free channel, sets its gain and records the new id as owner. The
 * other voice calls go through ChannelOf, which turns an id back into a channel or -1. The gain
 * table is shared with the audio thread through atomics.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 32;
// Channel numbers must fit the low byte of a voice id, so this may not go above 256.
constexpr int kMaxChannels = 128;

int MixVolume(float gain) {
    // Written as a negated test so that NaN also gives silence. A gain of 0.001 is 0.128 steps,
    // which rounds to 0 and is raised to 1.
    if (!(gain > 0.f)) return 0;
    // SDL_mixer has 128 linear steps; a quiet but audible level keeps the lowest step.
    return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 1, MIX_MAX_VOLUME);
}

// Scales one channel's 16-bit samples by its gain (runs on the audio thread).
void ApplyGain(int, void* stream, int len, void* udata) {
    const float g = static_cast<std::atomic<float>*>(udata)->load(std::memory_order_relaxed);
    // Unit gain leaves the samples as they are, which spares the loop.
    if (g == 1.f) return;
    auto* s = static_cast<int16_t*>(stream);
    for (int i = 0, n = len / 2; i < n; ++i) s[i] = int16_t(std::lround(std::clamp(s[i] * g, -32768.f, 32767.f)));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        // Undoes the successful SDL_InitSubSystem, since no backend object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    const int n = Mix_AllocateChannels(kInitialChannels);
    b->owner_.assign(size_t(n), 0);
    // Allocated at full size once, because running effects hold pointers to these atomics and
    // growing the table would move them.
    b->gains_.reset(new std::atomic<float>[kMaxChannels]);
    for (int i = 0; i < kMaxChannels; ++i) b->gains_[size_t(i)].store(1.f);
    // ApplyGain reads the stream as int16_t, so it may run only when the device really opened in
    // that format.
    b->sampleGain_ = b->format_ == AUDIO_S16SYS;
    if (const char* d = SDL_GetCurrentAudioDriver()) b->driver_ = d;
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels stop first, then the chunks they were reading are freed, and the device closes
    // last.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    const std::string key = clip.file().string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) LogWarning("audio: cannot decode " + key + ": " + Mix_GetError());
    // A null is stored too, so a broken file is decoded and logged once, not on each Play.
    chunks_.emplace(key, chunk);
    return chunk;
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, bool loop, float gain) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int ch = Mix_GroupAvailable(-1);
    // Doubles the pool when it is full: 32, 64, then 128.
    if (ch < 0 && int(owner_.size()) < kMaxChannels) {
        const int n = Mix_AllocateChannels(int(owner_.size()) * 2);
        owner_.resize(size_t(n), 0);
        ch = Mix_GroupAvailable(-1);
    }
    if (ch < 0) return 0;  // every channel busy: this sound is dropped, the rest keep playing
    SetChannelGain(ch, gain);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
    // Effects end with the channel's sound, so each start registers the gain again.
    if (sampleGain_) Mix_RegisterEffect(ch, ApplyGain, nullptr, &gains_[size_t(ch)]);
    // The low byte is the channel and the rest a rising count: the third start, on channel 5, gets
    // 3 * 256 + 5 = 773. The count starts at 1, so 0 stays free to mean no voice.
    const VoiceId id = (++generation_ << 8) | VoiceId(ch & 0xff);
    owner_[size_t(ch)] = id;
    return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    const int ch = int(voice & 0xff);
    // A reused channel holds a newer id, so a stale voice fails this comparison and cannot touch
    // its successor.
    return ch < int(owner_.size()) && owner_[size_t(ch)] == voice ? ch : -1;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[size_t(ch)] = 0;
}

void SdlAudioBackend::SetChannelGain(int ch, float gain) {
    if (sampleGain_) {
        gains_[size_t(ch)].store(std::clamp(gain, 0.f, 1.f), std::memory_order_relaxed);
        Mix_Volume(ch, gain > 0.f ? MIX_MAX_VOLUME : 0);
    } else {
        Mix_Volume(ch, MixVolume(gain));
    }
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) SetChannelGain(ch, gain);
}

float SdlAudioBackend::ChannelGain(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    if (ch < 0) return 0.f;
    // A volume of -1 only queries SDL_mixer and changes nothing.
    return sampleGain_ ? gains_[size_t(ch)].load() * (Mix_Volume(ch, -1) > 0 ? 1.f : 0.f)
                       : float(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

void SdlAudioBackend::Pause(VoiceId voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    // A sound that ran out keeps its owner entry until the channel is reused, so the mixer is
    // asked as well. A paused channel still counts as playing.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

double SdlAudioBackend::DecodedLength(const AudioClip& clip) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk || frequency_ <= 0 || channels_ <= 0) return 0.0;
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format_) / 8;
    // For example, 88200 bytes at 44100 Hz, stereo, 16-bit are 88200 / 176400 = 0.5 seconds.
    return double(chunk->alen) / (double(frequency_) * channels_ * bytesPerSample);
}

}  // namespace engine
