// Shared pieces of the audio tests: a headless world on a virtual clock with the null backend, WAV
// fixtures of exact lengths written to a scratch folder, and a log capture.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace audiotest {

inline std::filesystem::path ScratchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("morrowfen_audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A quiet sine of exactly `seconds` at 8 kHz, mono: lengths come out exact.
inline std::filesystem::path WriteTone(const std::string& name, double seconds) {
    engine::WavData d;
    d.info.sampleRate = 8000;
    d.info.channels = 1;
    d.info.frames = int64_t(seconds * 8000 + 0.5);
    d.samples.resize(size_t(d.info.frames));
    for (size_t i = 0; i < d.samples.size(); ++i) d.samples[i] = int16_t(1000 * ((i / 8) % 2 ? 1 : -1));
    const auto file = ScratchDir() / (name + ".wav");
    std::string error;
    if (!engine::WriteWav(file, d, error)) throw std::runtime_error(error);
    return file;
}

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::SetLogSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { engine::SetLogSink({}); }
    int Count(const std::string& needle) const {
        int n = 0;
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }
};

// A world on a virtual clock, frames of 1/60 s, silent backend.
struct AudioWorldFixture {
    engine::VirtualClock clock;
    engine::World world{&clock};
    engine::NullAudioBackend& backend = engine::Audio::UseNullBackend();
    double dt = 1.0 / 60.0;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(dt);
            world.Frame();
        }
    }
    void StepSeconds(double s) { Step(int(s / dt + 0.5)); }
};

}  // namespace audiotest
