/*
 * Builds one live, inactive audio source per configured sound and plays, stops and mixes them. A
 * SoundID gives a resource path, LoadTemplate turns the path into a detached template, and
 * CreateInstance makes the world object whose source is kept weakly in dictAudiosource. Playing
 * either restarts that shared instance or spawns a pooled copy of it, and routines on the world's
 * scheduler do the delayed despawns and stops. The mixer has to be loaded before the templates are
 * made, because they are connected to its groups at that moment.
 */
#include "audio/AudioMgr.h"

#include <set>

#include "core/AudioConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "persistence/PrefsMgr.h"
#include "pool/SimplePool.h"

namespace TalvexFramework {

namespace {

// How each sound's template is set up: music loops and jingles go through the music group, the
// effects through the effects group, so the two switches act on them separately.
struct SoundSetup {
    SoundID id;
    bool loop;
    const char* group;
    float volume;
};
constexpr SoundSetup kSoundSetups[] = {
    {SoundID::MusicHome, true, "Music", 0.8f},        {SoundID::MusicGameplay, true, "Music", 0.7f},
    {SoundID::SoundVictory, false, "Music", 1.f},     {SoundID::SoundFailed, false, "Music", 1.f},
    {SoundID::SoundButtonClick, false, "SFX", 0.8f},  {SoundID::CaptainRoar1, false, "SFX", 0.9f},
    {SoundID::CaptainRoar2, false, "SFX", 0.9f},
};

// Finds the setup by comparing paths, so if two sounds shared a path the earlier row would decide
// loop, group and volume for both.
const SoundSetup* SetupFor(const std::string& path) {
    for (const auto& s : kSoundSetups)
        if (AudioConfig::dictAudioPaths[s.id] == path) return &s;
    return nullptr;
}

void ReportOnce(const std::string& message) {
    static std::set<std::string> reported;
    if (reported.insert(message).second) engine::LogWarning(message);
}

engine::Routine DespawnAfter(engine::Weak<engine::Node> copy, double seconds) {
    co_await engine::Seconds(seconds);
    if (auto* n = copy.Get()) SimplePool::Despawn(n);
}

// The manager is held as a plain pointer, so the weak reference to its life_ member decides after
// the wait whether it may still be used.
engine::Routine StopAfter(AudioMgr* mgr, std::weak_ptr<int> alive, SoundID soundId, double realSeconds) {
    co_await engine::RealSeconds(realSeconds);
    if (!alive.expired()) mgr->StopSound(soundId);
}

}  // namespace

AudioMgr::AudioMgr(GameMgr* gameMgr_) : gameMgr(gameMgr_) {
    IDMixer_music = "MusicVolume";
    IDMixer_sound = "SoundVolume";
    musicHomes = {};
    musicGameplays = {};
    mainMixed = engine::AudioMixer::LoadResource("MainMixed");
    Init();
    // The player's choice from the last run holds from the first note, not only once a settings
    // screen has been opened.
    SetMixer(IDMixer_music, PrefsMgr::MusicOn() ? AudioConfig::MAX_MUSIC_VOLUME : AudioConfig::VOLUME_OFF);
    SetMixer(IDMixer_sound, PrefsMgr::SoundOn() ? AudioConfig::MAX_SFX_VOLUME : AudioConfig::VOLUME_OFF);
}

AudioMgr::~AudioMgr() = default;

const engine::Node* AudioMgr::LoadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    std::unique_ptr<engine::Node> tpl;
    if (const SoundSetup* setup = SetupFor(path)) {
        const auto slash = path.find_last_of('/');
        // The node takes the last part of the path as its name: "Sounds/buttonClick" gives
        // "buttonClick".
        tpl = engine::Node::NewDetached(slash == std::string::npos ? path : path.substr(slash + 1));
        auto* source = tpl->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::LoadResource(path);
        source->loop = setup->loop;
        source->volume = setup->volume;
        // Instances are activated just before Play, so activation must not start the sound by
        // itself.
        source->playOnAwake = false;
        if (mainMixed) source->outputAudioMixerGroup = mainMixed->GroupHandle(setup->group);
    } else {
        ReportOnce("audio: no sound template \"" + path + "\"");
    }
    // A missing template is stored as null, so later requests for the path return null from the
    // cache without searching the setups again.
    return (templates_[path] = std::move(tpl)).get();
}

void AudioMgr::Init() {
    for (const auto& entry : EnumEntries<SoundID>()) CreateInstance(entry.value);
}

engine::AudioSource* AudioMgr::CreateInstance(SoundID soundId) {
    const engine::Node* tpl = LoadTemplate(std::string(AudioConfig::dictAudioPaths[soundId]));
    if (!tpl) return nullptr;
    // Sound instances are roots of the world and live for the whole run, across scene changes.
    engine::Node* instance = engine::World::Instantiate(*tpl);
    instance->SetActive(false);
    auto* source = instance->GetComponent<engine::AudioSource>();
    dictAudiosource[soundId] = source;
    return source;
}

// Sources are held weakly, so an entry can outlive its object. In that case a new instance is made
// and replaces the entry, which lets a sound play again after its node was destroyed.
engine::AudioSource* AudioMgr::Instance(SoundID soundId) {
    if (auto it = dictAudiosource.find(soundId); it != dictAudiosource.end())
        if (auto* s = it->second.Get()) return s;
    return CreateInstance(soundId);
}

engine::AudioSource* AudioMgr::GetAudioSource(SoundID soundId) {
    auto it = dictAudiosource.find(soundId);
    // Unlike Instance this does not create anything, so stopping a sound that has no instance
    // stays without effect.
    return it == dictAudiosource.end() ? nullptr : it->second.Get();
}

void AudioMgr::PlaySound(SoundID soundId, bool ignoreDuplicate) {
    engine::AudioSource* source = Instance(soundId);
    if (!source) return;
    if (ignoreDuplicate) {
        source->node()->SetActive(true);
        source->Play();
        return;
    }
    // The shared instance itself serves as the pool's template here, so the copy carries its clip,
    // volume and mixer group. The routine holds the copy weakly in case it is destroyed before the
    // clip length has passed.
    engine::Node* copy = SimplePool::Spawn(source->node(), glm::vec3(0.f));
    auto* copySource = copy->GetComponent<engine::AudioSource>();
    if (!copySource) return;
    copySource->Play();
    engine::World::Current().scheduler().Start(DespawnAfter(copy, copySource->clipLength()));
}

void AudioMgr::PlaySoundLoop(SoundID soundId, float timePlay) {
    engine::AudioSource* source = Instance(soundId);
    if (!source) return;
    source->node()->SetActive(true);
    source->Play();
    engine::World::Current().scheduler().Start(StopAfter(this, life_, soundId, timePlay));
}

void AudioMgr::StopSound(SoundID soundId) {
    if (auto* source = GetAudioSource(soundId)) source->Stop();
}

void AudioMgr::SetMixer(const std::string& parameter, float decibels) {
    if (mainMixed) mainMixed->SetFloat(parameter, decibels);
}

void AudioMgr::MusicOn(bool on) {
    PrefsMgr::SetMusicOn(on);
    SetMixer(IDMixer_music, on ? AudioConfig::MAX_MUSIC_VOLUME : AudioConfig::VOLUME_OFF);
}

void AudioMgr::SoundOn(bool on) {
    PrefsMgr::SetSoundOn(on);
    SetMixer(IDMixer_sound, on ? AudioConfig::MAX_SFX_VOLUME : AudioConfig::VOLUME_OFF);
}

void AudioMgr::MusicVolume(float decibels) {
    // Changes the mixer only and leaves the stored switch alone. With the minimum at -50, a level
    // of -49 passes through unchanged while -50 itself becomes VOLUME_OFF.
    SetMixer(IDMixer_music, decibels > AudioConfig::MIN_MUSIC_VOLUME ? decibels : AudioConfig::VOLUME_OFF);
}

void AudioMgr::SoundVolume(float decibels) {
    SetMixer(IDMixer_sound, decibels > AudioConfig::MIN_SFX_VOLUME ? decibels : AudioConfig::VOLUME_OFF);
}

}  // namespace TalvexFramework
