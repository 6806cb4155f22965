// Reading and writing of RIFF/WAVE files with 16-bit PCM samples: the format the sound generator
// writes and the clips load. ReadInfo looks at the header only (length, rate, channels).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;  // samples per channel
    double length() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

struct WavData {
    WavInfo info;
    std::vector<int16_t> samples;  // interleaved
};

// Each answers false and a reason in `error` for a file that is missing or not 16-bit PCM WAVE.
bool ReadWavInfo(const std::filesystem::path& path, WavInfo& out, std::string& error);
bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error);
bool WriteWav(const std::filesystem::path& path, const WavData& data, std::string& error);

}  // namespace engine
