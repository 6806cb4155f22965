// Music and sound effects of the game, each named by a SoundID. Every sound has one live instance
// made from its template (a small object holding a ready AudioSource); the player's music and
// sound switches set the two exposed volumes of the mixer "MainMixed".
//
//   gameMgr->audioMgr->PlaySound(SoundID::SoundButtonClick, true);  // restarts, never overlaps
//   gameMgr->audioMgr->MusicOn(false);                              // stored, -90 dB at once
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioMixer;
class AudioSource;
class Node;
}  // namespace engine

namespace TalvexFramework {

class GameMgr;

class AudioMgr {
public:
    // Names the mixer parameters, loads the mixer, creates every sound's instance (Init) and applies
    // the stored switches to the mixer.
    explicit AudioMgr(GameMgr* gameMgr);
    ~AudioMgr();
    AudioMgr(const AudioMgr&) = delete;
    AudioMgr& operator=(const AudioMgr&) = delete;

    GameMgr* gameMgr = nullptr;
    // The audio source of each sound's live instance; reads null once the instance is gone.
    std::map<SoundID, engine::Weak<engine::AudioSource>> dictAudiosource;
    std::shared_ptr<engine::AudioMixer> mainMixed;
    std::string IDMixer_music;
    std::string IDMixer_sound;
    std::vector<std::string> musicHomes;
    std::vector<std::string> musicGameplays;

    // For every sound of the table, in table order: load the template, create an inactive instance
    // and record its source.
    void Init();
    // With ignoreDuplicate the sound's own instance restarts from the beginning; without, a pooled
    // copy plays so the same sound can overlap itself, and goes back to the pool after the clip.
    void PlaySound(SoundID soundId, bool ignoreDuplicate);
    // Plays the sound's instance and stops it after timePlay seconds of real time.
    void PlaySoundLoop(SoundID soundId, float timePlay);
    // Stops the sound's instance (it stays active); nothing when it has none.
    void StopSound(SoundID soundId);
    // The sound's shared source; null when its template could not be loaded.
    engine::AudioSource* GetAudioSource(SoundID soundId);

    // The player's switches: stored in the profile, then 0 dB when on, -90 dB when off.
    void MusicOn(bool on);
    void SoundOn(bool on);
    // A level in decibels; at or below the audible minimum (-50 dB) it is silence (-90 dB).
    void MusicVolume(float decibels);
    void SoundVolume(float decibels);

    // Templates by resource path ("Sounds/buttonClick"); loaded once, null when missing.
    const engine::Node* LoadTemplate(const std::string& path);

private:
    engine::AudioSource* Instance(SoundID soundId);
    engine::AudioSource* CreateInstance(SoundID soundId);
    void SetMixer(const std::string& parameter, float decibels);

    std::map<std::string, std::unique_ptr<engine::Node>> templates_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // delayed stops check it is still here
};

}  // namespace TalvexFramework
