/*
 * Turns resource paths and WAV files into shared clips that carry a path and format data, not
 * samples. LoadResource resolves a name to a file through the search folders, then Load reads its
 * details and caches the result under the file's path. The cache, the folder list and the set of
 * reported names are function-local statics shared by the whole process.
 */
#include "engine/audio/AudioClip.h"

#include <map>
#include <set>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

std::vector<std::filesystem::path>& Folders() {
    static std::vector<std::filesystem::path> folders{
        std::filesystem::path(MORROWFEN_GEN_ASSETS_DIR) / "audio",
        std::filesystem::path(MORROWFEN_ASSETS_DIR) / "audio",
    };
    return folders;
}

// A missing sound is a content fault the player never sees: one log line per name, then silence.
void ReportOnce(const std::string& key, const std::string& message) {
    static std::set<std::string> reported;
    if (reported.insert(key).second) LogWarning(message);
}

}  // namespace

// name_ is taken from file_, not from the moved-out parameter, which works because file_ is
// declared first.
AudioClip::AudioClip(std::filesystem::path file, double length, int sampleRate, int channels)
    : file_(std::move(file)), name_(file_.stem().string()), length_(length), sampleRate_(sampleRate),
      channels_(channels) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    // Purely textual: "a/../b.wav" and "b.wav" share one entry, while a relative and an absolute
    // spelling of one file do not.
    const std::string key = file.lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    WavInfo info;
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (ReadWavInfo(file, info, error))
        clip = std::make_shared<AudioClip>(file, info.length(), info.sampleRate, info.channels);
    else
        ReportOnce(key, "audio: sound not loaded, it will stay silent: " + error);
    // A failed load is cached as null too, so that file is not read again during the run.
    cache.emplace(key, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    const auto file = Resolve(resourcePath, ".wav");
    if (file.empty()) {
        ReportOnce("resource:" + resourcePath,
                   "audio: missing sound \"" + resourcePath + "\", it will stay silent");
        return nullptr;
    }
    return Load(file);
}

void AudioClip::SetSearchPaths(std::vector<std::filesystem::path> folders) { Folders() = std::move(folders); }

const std::vector<std::filesystem::path>& AudioClip::SearchPaths() { return Folders(); }

std::filesystem::path AudioClip::Resolve(const std::string& resourcePath, const std::string& extension) {
    for (const auto& folder : Folders()) {
        auto candidate = folder / (resourcePath + extension);
        std::error_code ec;
        // The error_code overload answers false instead of throwing when the path cannot be
        // examined.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace engine
