// The evening's journey, played through the game's own screens with scripted input as a person
// would: on the home screen's map it taps level 1, fights it with team 1 (AutoplayHud taps the
// cards), opens the rewards and goes home; on the cards tab it opens a card that can be upgraded
// and upgrades it; it switches to team 2 and drags cards into it; then it taps level 2 on the map
// and plays it with team 2.
//
// What the screens told the player on the way (the reward cards, the upgrade's price, the team it
// built) is written down in a ledger, so that the profile afterwards can be held against it.
//
// Call it after every frame of the game loop with the running root; it answers true when the
// journey is over (or went wrong: the reason is logged, AutoplayHomeFailed says so).
//
//   afterFrame = [](AppContext& ctx) { if (Morrowfen::RunAutoplayHome(ctx.root)) ctx.quit = true; };
#pragma once
#include <array>
#include <map>
#include <string>

#include "core/Enums.h"

namespace TalvexFramework {
class GameMgr;
}

namespace Morrowfen {

struct HomeJourneyOptions {
    double maxBattleSeconds = 900;  // game seconds before a battle counts as lost
    int team2Size = 3;              // cards dragged into team 2
};

// What the player was shown and did, in the order it happened.
struct HomeJourneyLedger {
    // Currencies and character cards the reward cards of the won battles showed.
    int gold = 0, gem = 0, exp = 0;
    std::map<CharacterID, int> cards;
    // The card upgraded, its level before, and the price the upgrade button showed.
    CharacterID upgraded = CharacterID::None;
    int upgradedFrom = -1;
    int upgradePrice = 0;
    // Team 2 as it was built by dragging, slot by slot.
    std::array<CharacterID, 6> team2{};
    int battlesWon = 0;
};

bool RunAutoplayHome(TalvexFramework::GameMgr* root, const HomeJourneyOptions& options = {});
const HomeJourneyLedger& AutoplayHomeLedger();
// One line on how the journey went ("" while it runs).
const std::string& AutoplayHomeSummary();
bool AutoplayHomeFailed();
// Forgets a finished journey, so that another can start (tests that play it more than once).
void ResetAutoplayHome();

}  // namespace Morrowfen
