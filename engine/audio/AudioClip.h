// A sound loaded from a WAV file: where it came from and how long it plays. Clips are loaded once per
// path and kept for the run; a path that cannot be loaded is reported once and yields no clip.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::filesystem::path file, double length, int sampleRate, int channels);

    const std::filesystem::path& file() const { return file_; }
    const std::string& name() const { return name_; }  // file name without extension
    double length() const { return length_; }        // seconds
    int frequency() const { return sampleRate_; }
    int channels() const { return channels_; }

    // The clip in this WAV file; null (logged once per path) when it is missing or unreadable.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // A clip by resource path without extension ("Sounds/buttonClick"), looked up as a .wav in the
    // audio folders, generated sounds first. Null, logged once, when no folder has it.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& resourcePath);

    // Folders searched by LoadResource, in order. Defaults: the generated audio, then assets/audio.
    static void SetSearchPaths(std::vector<std::filesystem::path> folders);
    static const std::vector<std::filesystem::path>& SearchPaths();
    // Finds "<folder>/<resourcePath><extension>" in the search folders; empty when none has it.
    static std::filesystem::path Resolve(const std::string& resourcePath, const std::string& extension);

private:
    std::filesystem::path file_;
    std::string name_;
    double length_ = 0.0;
    int sampleRate_ = 0, channels_ = 0;
};

}  // namespace engine
