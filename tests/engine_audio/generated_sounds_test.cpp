// The sounds synthesised at build time: all there, audible, unclipped, and the music loops seamless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

namespace {

engine::WavData Read(const std::string& resource) {
    const auto file = engine::AudioClip::Resolve(resource, ".wav");
    engine::WavData d;
    std::string error;
    EXPECT_FALSE(file.empty()) << resource << " was not generated";
    if (!file.empty()) {
        EXPECT_TRUE(engine::ReadWav(file, d, error)) << error;
    }
    return d;
}

double Rms(const engine::WavData& d) {
    double sum = 0;
    for (auto s : d.samples) sum += double(s) * s;
    return d.samples.empty() ? 0.0 : std::sqrt(sum / double(d.samples.size())) / 32768.0;
}

int Peak(const engine::WavData& d) {
    int p = 0;
    for (auto s : d.samples) p = std::max(p, std::abs(int(s)));
    return p;
}

TEST(GeneratedSounds, EverySoundIsThereAudibleAndUnclipped) {
    struct Case {
        const char* path;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"Musics/musicHome", 30, 60},     {"Musics/musicGameplay", 30, 60}, {"Musics/soundVictory", 1.5, 6},
        {"Musics/soundFailed", 1.5, 6},   {"Sounds/buttonClick", 0.02, 0.2}, {"Sounds/captainRoar1", 0.6, 2.5},
        {"Sounds/captainRoar2", 0.6, 2.5}, {"Sounds/hit", 0.1, 0.6},         {"Sounds/shot", 0.1, 0.8},
        {"Sounds/explosion", 0.8, 3.5},
    };
    for (auto c : cases) {
        const auto d = Read(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_GE(d.info.length(), c.minSeconds);
        EXPECT_LE(d.info.length(), c.maxSeconds);
        EXPECT_EQ(d.info.sampleRate, 44100);
        EXPECT_GT(Rms(d), 0.05) << "clearly audible";
        EXPECT_LT(Peak(d), 32000) << "headroom left, nothing clipped";
        // One-shots end on silence so nothing is cut off mid-wave.
        for (int ch = 0; ch < d.info.channels && !d.samples.empty(); ++ch)
            EXPECT_LT(std::abs(int(d.samples[d.samples.size() - size_t(d.info.channels - ch)])), 200);
    }
}

// At the loop point the last frame must lead into the first as smoothly as any two neighbouring
// frames do, and both must sit on (near) zero.
TEST(GeneratedSounds, MusicLoopsJoinWithoutAClick) {
    for (const char* path : {"Musics/musicHome", "Musics/musicGameplay"}) {
        SCOPED_TRACE(path);
        const auto d = Read(path);
        const int ch = d.info.channels;
        ASSERT_EQ(ch, 2);
        const size_t n = size_t(d.info.frames);
        ASSERT_GT(n, 1000u);
        double typicalStep = 0;
        for (size_t i = 1; i < n; ++i) typicalStep += std::abs(d.samples[i * 2] - d.samples[(i - 1) * 2]);
        typicalStep /= double(n - 1);
        for (int c = 0; c < ch; ++c) {
            const int first = d.samples[size_t(c)], last = d.samples[(n - 1) * 2 + size_t(c)];
            EXPECT_LT(std::abs(first), 50);
            EXPECT_LT(std::abs(last), 50);
            EXPECT_LE(std::abs(last - first), std::max(50.0, typicalStep)) << "jump at the loop point";
        }
        // Just after the loop point the music is back at full level: the join is no audible gap.
        double around = 0;
        for (size_t i = 2205; i < 4410; ++i) around += std::abs(d.samples[i * 2]);
        EXPECT_GT(around / 2205.0, 200.0);
    }
}

}  // namespace
