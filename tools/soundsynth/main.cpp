// soundsynth: writes every sound of the game as a WAV under the folder it is given.
//   soundsynth <output folder>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>
#include <string>

#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundsynth <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    struct Entry {
        const char* path;
        engine::WavData (*render)();
    };
    const Entry sounds[] = {
        {"Musics/musicHome", soundsynth::MusicHome},       {"Musics/musicGameplay", soundsynth::MusicGameplay},
        {"Musics/soundVictory", soundsynth::SoundVictory}, {"Musics/soundFailed", soundsynth::SoundFailed},
        {"Sounds/buttonClick", soundsynth::ButtonClick},   {"Sounds/captainRoar1", soundsynth::CaptainRoar1},
        {"Sounds/captainRoar2", soundsynth::CaptainRoar2}, {"Sounds/hit", soundsynth::Hit},
        {"Sounds/shot", soundsynth::Shot},                 {"Sounds/explosion", soundsynth::Explosion},
    };
    const auto t0 = std::chrono::steady_clock::now();
    // Each sound renders on its own thread: the two music loops dominate, so a build with two or
    // more cores waits about as long as the longer loop takes.
    std::vector<std::future<engine::WavData>> jobs;
    for (const auto& s : sounds) jobs.push_back(std::async(std::launch::async, s.render));
    for (size_t i = 0; i < jobs.size(); ++i) {
        const auto& s = sounds[i];
        const auto wav = jobs[i].get();
        std::string error;
        const auto file = out / (std::string(s.path) + ".wav");
        if (!engine::WriteWav(file, wav, error)) {
            std::fprintf(stderr, "soundsynth: %s\n", error.c_str());
            return 1;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("soundsynth: %zu sounds in %.0f ms -> %s\n", std::size(sounds), ms, out.string().c_str());
    return 0;
}
