// A mixer: a tree of groups, each with a volume in decibels, and named parameters exposed to the game
// that set a group's volume ("MusicVolume", "SoundVolume"). A source routed to a group plays at its
// own volume times the linear gain of the group and all its ancestors.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

// Levels at or below this are silence (the gain is exactly 0).
inline constexpr float kSilentDecibels = -80.f;
float DecibelsToLinear(float decibels);
float LinearToDecibels(float gain);

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& mixer() const { return *mixer_; }
    float volumeDecibels() const { return volumeDb_; }
    // This group's gain times its ancestors'.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixerGroup* parent_ = nullptr;
    AudioMixer* mixer_ = nullptr;
    float volumeDb_ = 0.f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }

    // Adds a group under `parent` (a top group when null); a repeated name answers the existing one.
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(const std::string& name) const;
    // A group handle that keeps this mixer alive (what an AudioSource holds); null when unknown.
    std::shared_ptr<AudioMixerGroup> GroupHandle(const std::string& name);

    // Exposes the volume of `group` as a named parameter in decibels.
    void ExposeParameter(const std::string& parameter, AudioMixerGroup* group);
    // False (and nothing changes) when the mixer exposes no such parameter.
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;

    // Grows with every change of any level: sources re-read their gain when it moves.
    uint64_t version() const { return version_; }

    // A mixer described in JSON:
    //   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": 0}],
    //    "exposed": [{"name": "MusicVolume", "group": "Music"}]}
    // Null, with the file and the JSON location of the fault logged, when it cannot be read.
    static std::shared_ptr<AudioMixer> Load(const std::filesystem::path& file);
    static std::shared_ptr<AudioMixer> FromJsonText(const std::string& text, const std::string& origin,
                                                    std::string& error);
    // A mixer by resource path ("MainMixed" -> a .json in the audio folders); loaded once per run.
    static std::shared_ptr<AudioMixer> LoadResource(const std::string& resourcePath);

private:
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, AudioMixerGroup*> exposed_;
    uint64_t version_ = 0;
};

}  // namespace engine
