/*
 * Adds battle outcomes into one Totals and prints it as a text table. Each outcome goes through
 * Totals::Add; PrintReport then reads the sums and works out the mean, and TeamText turns either
 * form of team into the strings it prints. Nothing is kept outside the Totals the caller passes.
 */
#include "SimReport.h"

#include <algorithm>

namespace morrowfen_sim {

using Morrowfen::sim::BattleOutcome;

void Totals::Add(const BattleOutcome& o) {
    ++battles;
    switch (o.result) {
        case BattleOutcome::Result::Win: ++wins; break;
        case BattleOutcome::Result::Loss: ++losses; break;
        case BattleOutcome::Result::Timeout: ++timeouts; break;
    }
    seconds += o.seconds;
    // Unlike the sums around it this is a maximum: battles of 40, 95 and 60 seconds leave 95 here
    // and 195 in seconds.
    longest = std::max(longest, o.seconds);
    frames += o.frames;
    for (size_t s = 0; s < 2; ++s)
        for (size_t i = 0; i < tally[s].size(); ++i) {
            tally[s][i].summoned += o.tally[s][i].summoned;
            tally[s][i].damage += o.tally[s][i].damage;
            tally[s][i].towerDamage += o.tally[s][i].towerDamage;
            tally[s][i].kills += o.tally[s][i].kills;
        }
}

std::string TeamText(const std::vector<Morrowfen::sim::TeamSlot>& team) {
    std::string out;
    // Slots with CharacterID::None are skipped without leaving a gap, so a team made only of them
    // reads "(empty)", like one with no slots.
    for (const auto& s : team)
        if (s.id != CharacterID::None) out += (out.empty() ? "" : " ") + std::string(EnumName(s.id)) + ":" + std::to_string(s.level);
    return out.empty() ? "(empty)" : out;
}

std::string TeamText(const TalvexFramework::DataTeamSave& team) {
    std::vector<Morrowfen::sim::TeamSlot> slots;
    for (const auto& s : team.slots) slots.push_back({s.charID, s.level});
    return TeamText(slots);
}

void PrintReport(std::FILE* out, const Totals& t, int level, uint64_t seed, const std::string& team,
                 const std::string& opponent, int stress) {
    // The level is shown counted from 1 beside its stored index: index 4 prints "level 5 (index
    // 4)".
    std::fprintf(out, "level %d (index %d), %d battle%s, seed %llu%s\n", level + 1, level, t.battles,
                 t.battles == 1 ? "" : "s", static_cast<unsigned long long>(seed),
                 stress > 0 ? (", stress " + std::to_string(stress) + " characters").c_str() : "");
    std::fprintf(out, "team      %s\n", team.c_str());
    std::fprintf(out, "opponent  %s\n", opponent.c_str());
    std::fprintf(out, "result    wins %d  losses %d  timeouts %d\n", t.wins, t.losses, t.timeouts);
    // With no battles added the mean is 0.0 instead of a division by zero.
    std::fprintf(out, "time      mean %.1f s  longest %.1f s  (game time)\n", t.battles ? t.seconds / t.battles : 0.0,
                 t.longest);
    std::fprintf(out, "%-9s %-17s %9s %13s %13s %8s\n", "side", "character", "summoned", "damage", "tower dmg", "kills");
    for (size_t s = 0; s < 2; ++s)
        for (size_t i = 0; i < t.tally[s].size(); ++i) {
            const auto& c = t.tally[s][i];
            // Characters that took no part get no row; one with no summons but some damage or
            // kills still does.
            if (c.summoned == 0 && c.damage == 0.0 && c.kills == 0) continue;
            // The tally index is also the position in EnumEntries, so both must keep the same
            // order.
            std::fprintf(out, "%-9s %-17s %9d %13.1f %13.1f %8d\n", s == 0 ? "player" : "opponent",
                         std::string(EnumEntries<CharacterID>()[i].name).c_str(), c.summoned, c.damage, c.towerDamage,
                         c.kills);
        }
}

}  // namespace morrowfen_sim
