// The whole first run, played by the scripted first-run player from a fresh profile: it follows the
// hand through the thirteen steps and ends in the second level's battle with the team edited and
// SugarBeet upgraded. The same run with the tutorial battle lost still finishes every step.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/tutorial/AutoplayTutorial.h"

using namespace TalvexFramework;

namespace {

class FirstRunTest : public TutorialFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstRunTest, TheScriptedPlayerFollowsTheHandThroughEveryStep) {
    const bool playBattle = GetParam();
    StartGame();
    std::vector<std::string> shots;
    Morrowfen::TutorialAutoplay player({.playBattle = playBattle, .onStep = [&](const std::string& n) { shots.push_back(n); }});
    // What the upgrade step will check: two spare SugarBeet against the two its first level asks,
    // and the price against the gold.
    int sugarBeetCards = -1, goldBeforeUpgrade = -1;
    bool done = false;
    for (int frame = 0; frame < 60 * 1500 && !done; ++frame) {
        game->Step();
        if (StaticVariable::currentTutStep == TutorialStep::UpgradeCard && sugarBeetCards < 0) {
            sugarBeetCards = PrefsMgr::GetCardCharacter(CharacterID::SugarBeet);
            goldBeforeUpgrade = PrefsMgr::Gold();
        }
        done = player.Update(&game->root());
    }
    ASSERT_TRUE(done);
    ASSERT_FALSE(player.failed()) << player.summary();
    EXPECT_EQ(player.wonTutorialBattle(), playBattle);
    // Every step, in order, each seen settled once.
    const std::vector<TutorialStep> all = {
        TutorialStep::EnterBattle,    TutorialStep::SpawnFirstCharacter, TutorialStep::ClickTabCard,
        TutorialStep::DragCardToEmptySlot, TutorialStep::SwapCardInIeam, TutorialStep::ShowDetailCard,
        TutorialStep::UpgradeCard,    TutorialStep::ClosePopupDetail,    TutorialStep::NextTeam,
        TutorialStep::PrevTeam,       TutorialStep::ClickTabCampain,     TutorialStep::ClickLevel1,
        TutorialStep::BattleLevel1};
    EXPECT_EQ(player.stepsDone(), all);
    EXPECT_EQ(shots.size(), all.size());
    // Team 0 edited as taught, SugarBeet upgraded, team 0 in use, the tutorial over, level 2 begun.
    const std::array<CharacterID, 6> team = {CharacterID::CaveMan2, CharacterID::BoxingChicken, CharacterID::BigFoot,
                                             CharacterID::SugarBeet, CharacterID::None, CharacterID::None};
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(0, slot), team[slot]) << "slot " << slot;
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::SugarBeet), 1);
    EXPECT_EQ(PrefsMgr::TeamUsing(), 0);
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::None);
    EXPECT_TRUE(StaticVariable::isInBattle);
    EXPECT_EQ(StaticVariable::currentLevelCampain, 1);
    // The upgrade went through the detail's own checks: the copies and the gold it asks were there.
    const auto row = game->root().gameDataMgr->dataCharacterMgr->GetBaseDataCharacter(CharacterID::SugarBeet, 0);
    EXPECT_EQ(row.copiesUpgrade, 2);
    EXPECT_EQ(row.priceUpgrade, 50);
    EXPECT_GE(sugarBeetCards, row.copiesUpgrade);
    EXPECT_GE(goldBeforeUpgrade, 1000);
    EXPECT_EQ(PrefsMgr::Gold(), goldBeforeUpgrade - row.priceUpgrade);
}

INSTANTIATE_TEST_SUITE_P(TutorialBattle, FirstRunTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

}  // namespace
