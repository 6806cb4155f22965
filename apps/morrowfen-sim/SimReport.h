// The simulator's report: results of many battles added up in battle order, printed as a table.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "battle/BattleSimulator.h"

namespace morrowfen_sim {

struct Totals {
    int battles = 0, wins = 0, losses = 0, timeouts = 0;
    double seconds = 0.0, longest = 0.0;
    int64_t frames = 0;
    std::array<std::array<Morrowfen::sim::CharacterTally, EnumCount<CharacterID>()>, 2> tally{};
    void Add(const Morrowfen::sim::BattleOutcome& o);
};

std::string TeamText(const std::vector<Morrowfen::sim::TeamSlot>& team);
std::string TeamText(const TalvexFramework::DataTeamSave& team);
// The deterministic part: the same battles give the same text.
void PrintReport(std::FILE* out, const Totals& t, int level, uint64_t seed, const std::string& team,
                 const std::string& opponent, int stress);

}  // namespace morrowfen_sim
