// The inputs a player or a content author can hand the game, each as one entry point taking bytes.
// libFuzzer drives them in fuzz/ (make fuzz); the normal test suite replays every input kept under
// fuzz/regressions/<target>/ through the same functions, so a fault found once stays found.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz_targets {

using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    Entry run;
};

void CsvTable(const uint8_t* data, size_t size);      // the CSV reader and the record mapping
void RewardLists(const uint8_t* data, size_t size);   // the reward-list JSON reader
void Prefab(const uint8_t* data, size_t size);        // a prefab with a template of its own
void Animation(const uint8_t* data, size_t size);     // an animator controller, and a clip
void Mixer(const uint8_t* data, size_t size);         // the audio mixer
void SavedTeam(const uint8_t* data, size_t size);     // a cached opponent team from the profile
void ProfileOpen(const uint8_t* data, size_t size);   // a profile file of any content

inline constexpr Target kTargets[] = {
    {"csv", CsvTable},       {"chest", RewardLists}, {"prefab", Prefab},          {"anim", Animation},
    {"mixer", Mixer},        {"team", SavedTeam},    {"profile", ProfileOpen},
};

}  // namespace fuzz_targets
