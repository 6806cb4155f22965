// The evening's journey played headless through the screens by scripted input, from a fresh
// profile whose player skips the tutorial: level 1 from the map, a card upgraded, team 2 built by
// dragging, level 2 with it. Afterwards the profile holds exactly what the screens told the player:
// the starting cards and gold, what the reward cards showed, less the upgrade's price, the
// upgraded level and the team that was built.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "core/EnumTraits.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "persistence/PrefsMgr.h"
#include "ui/home/AutoplayHome.h"

namespace {

using namespace TalvexFramework;
using Morrowfen::HomeJourneyLedger;

std::array<CharacterID, 6> Team(int team) {
    std::array<CharacterID, 6> out{};
    for (int s = 0; s < 6; ++s) out[s] = PrefsMgr::GetCharacterOfTeam(team, s);
    return out;
}

TEST(HomeJourney, AnEveningFromAFreshProfileLeavesWhatThePlayerWasShown) {
    Morrowfen::ResetAutoplayHome();
    GameHarness::Options o;
    o.start = false;
    o.seed = 7;
    GameHarness game(o);
    PrefsMgr::SetIsRunTutorial(false);  // the player skips the tutorial; the profile is otherwise new
    ASSERT_TRUE(PrefsMgr::IsFirstPlay());
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return Morrowfen::RunAutoplayHome(&game.root()); }, 30000))
        << "the journey did not end: " << Morrowfen::AutoplayHomeSummary();
    ASSERT_FALSE(Morrowfen::AutoplayHomeFailed()) << Morrowfen::AutoplayHomeSummary();
    const HomeJourneyLedger& seen = Morrowfen::AutoplayHomeLedger();

    // The journey did what it set out to do.
    EXPECT_EQ(seen.battlesWon, 2);
    ASSERT_NE(seen.upgraded, CharacterID::None);
    EXPECT_GT(seen.upgradePrice, 0);
    EXPECT_GT(seen.gold + seen.gem + seen.exp + int(seen.cards.size()), 0) << "the reward cards were read";

    // Campaign, currencies: the first-run gold, plus the reward cards, less the upgrade.
    EXPECT_EQ(PrefsMgr::LevelCampain(), 2);
    EXPECT_EQ(PrefsMgr::Gold(), 1000 + seen.gold - seen.upgradePrice);
    EXPECT_EQ(PrefsMgr::Gem(), seen.gem);
    EXPECT_EQ(PrefsMgr::ExpPlayer(), seen.exp);
    EXPECT_EQ(PrefsMgr::ArenaScore(), 0);
    EXPECT_FALSE(PrefsMgr::IsRunTutorial());
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::None);

    // Cards: the three starters plus every card shown; only the upgraded one moved up a level.
    const CharacterID starters[] = {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot};
    for (const auto& entry : EnumEntries<CharacterID>()) {
        const CharacterID id = entry.value;
        if (id == CharacterID::None) continue;
        SCOPED_TRACE(std::string(EnumName(id)));
        const bool starter = std::find(std::begin(starters), std::end(starters), id) != std::end(starters);
        const auto shown = seen.cards.find(id);
        const int received = (starter ? 1 : 0) + (shown == seen.cards.end() ? 0 : shown->second);
        EXPECT_EQ(PrefsMgr::GetCardCharacter(id), received);
        const int level = id == seen.upgraded ? seen.upgradedFrom + 1 : (received > 0 ? 0 : -1);
        EXPECT_EQ(PrefsMgr::GetLevelCharacter(id), level);
    }

    // Teams: team 1 as seeded, team 2 as dragged and in use, team 3 untouched.
    const std::array<CharacterID, 6> none{};
    EXPECT_EQ(Team(0), (std::array<CharacterID, 6>{starters[0], starters[1], starters[2]}));
    std::array<CharacterID, 6> built = seen.team2;
    EXPECT_EQ(std::count(built.begin(), built.end(), CharacterID::None), 3);
    EXPECT_EQ(Team(1), built);
    EXPECT_EQ(built[0], seen.upgraded) << "the upgraded card leads team 2";
    EXPECT_EQ(Team(2), none);
    EXPECT_EQ(PrefsMgr::TeamUsing(), 1);
}

}  // namespace
