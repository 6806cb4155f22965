// The whole first run, played by the scripted first-run player from a fresh profile: it follows the
// hand through the thirteen steps and ends in the second level's battle with the team edited and
// SugarBeet upgraded. The same run with the tutorial battle lost still finishes every step.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "battle/BaseCharacter.h"
#include "battle/BaseTower.h"
#include "battle/GamePlayMgr.h"
#include "core/EnumTraits.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/UIMgr.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "ui/home/ModelCardUI.h"
#include "ui/home/UIHome.h"
#include "ui/home/UITabCard.h"
#include "ui/framework/PopupMgr.h"
#include "ui/tutorial/AutoplayTutorial.h"

using namespace TalvexFramework;

namespace {

// What the screens do differently while the tutorial runs, watched frame by frame along the run.
struct TutorialRules {
    int battleFrames = 0, speedShown = 0, towerNotRaised = 0, allyNotRaised = 0, allies = 0;
    int pauseOpened = 0, advertShown = 0, tabSwitched = 0;
    int escPresses = 0, tabProbes = 0;
    int cardRaised = 0, cardPartsBelow = 0, cardLeftRaised = 0;
    std::map<CharacterID, int> cardsBefore, cardsAfter;
    TutorialStep lastStep = TutorialStep::None;
};

class FirstRunTest : public TutorialFixture, public ::testing::WithParamInterface<bool> {
protected:
    static std::map<CharacterID, int> Cards() {
        std::map<CharacterID, int> out;
        for (const auto& e : EnumEntries<CharacterID>())
            if (e.value != CharacterID::None) out[e.value] = PrefsMgr::GetCardCharacter(e.value);
        return out;
    }
    void Watch(TutorialRules& r) {
        GameMgr& root = game->root();
        const TutorialStep step = StaticVariable::currentTutStep;
        if (step == TutorialStep::None) return;
        if (engine::Node* ad = engine::World::Current().FindRoot("HouseAdOverlay"); ad && ad->activeInHierarchy()) ++r.advertShown;
        if (root.popupMgr->CheckPopupActive(UIName::PopupPause)) ++r.pauseOpened;
        const bool inTutorialBattle = step == TutorialStep::ClickTabCard && StaticVariable::isInBattle && !StaticVariable::isEndGame;
        if (inTutorialBattle) {
            if (r.battleFrames++ == 0) r.cardsBefore = Cards();
            if (hud().btSpeed->node()->activeInHierarchy()) ++r.speedShown;
            if (root.gameplayMgr->trTowerPlayer->GetComponent<Morrowfen::BaseTower>()->maxHealth != 100000.f) ++r.towerNotRaised;
            for (engine::Node* ally : root.gameplayMgr->alliesAlive) {
                ++r.allies;
                if (ally->GetComponent<Morrowfen::BaseCharacter>()->maxHealth != 100000.f) ++r.allyNotRaised;
            }
            // The pause key, now and then, as an impatient player would press it.
            if (r.battleFrames % 300 == 10) {
                input->KeyPress(engine::Key::Escape);
                ++r.escPresses;
            }
        }
        if (step == TutorialStep::DragCardToEmptySlot && r.cardsAfter.empty()) r.cardsAfter = Cards();
        // The card to drag is drawn above the overlay as a whole (its portrait with its frame), and
        // comes back down once it is placed.
        if (UITabCard* tab = root.uiMgr->uiTabCard; tab && tab->dictCardsUI.count(CharacterID::SugarBeet)) {
            const ModelCardUI& card = tab->dictCardsUI.at(CharacterID::SugarBeet);
            const bool raised = card.imgFrame->material() && card.imgFrame->material()->drawOnTop;
            const bool portraitRaised = card.imgCharacter->material() && card.imgCharacter->material()->drawOnTop;
            if (step == TutorialStep::DragCardToEmptySlot && raised) {
                ++r.cardRaised;
                if (!portraitRaised) ++r.cardPartsBelow;
            }
            if (step == TutorialStep::ShowDetailCard && (raised || portraitRaised)) ++r.cardLeftRaised;
        }
        // The tabs in the steps that teach the team editor: a tap on the shop's tab (it reaches the
        // screen in the drag steps) and a forced switch change nothing.
        if (step != r.lastStep) {
            r.lastStep = step;
            const bool inert = step == TutorialStep::DragCardToEmptySlot || step == TutorialStep::SwapCardInIeam ||
                               step == TutorialStep::NextTeam || step == TutorialStep::PrevTeam;
            if (inert && root.uiMgr->uiHome) {
                UIHome& home = *root.uiMgr->uiHome;
                ++r.tabProbes;
                const int before = home.lastIndexTab;
                home.OnClickTab(0, true);
                if (home.lastIndexTab != before) ++r.tabSwitched;
            }
        }
    }
};

TEST_P(FirstRunTest, TheScriptedPlayerFollowsTheHandThroughEveryStep) {
    const bool playBattle = GetParam();
    StartGame();
    std::vector<std::string> shots;
    Morrowfen::TutorialAutoplay player({.playBattle = playBattle, .onStep = [&](const std::string& n) { shots.push_back(n); }});
    // What the upgrade step will check: two spare SugarBeet against the two its first level asks,
    // and the price against the gold.
    int sugarBeetCards = -1, goldBeforeUpgrade = -1;
    TutorialRules rules;
    bool done = false;
    for (int frame = 0; frame < 60 * 1500 && !done; ++frame) {
        game->Step();
        Watch(rules);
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

    // The rules of the other screens held all along.
    EXPECT_GT(rules.battleFrames, 600);
    EXPECT_EQ(rules.speedShown, 0) << "the x2 speed button is hidden in the tutorial battle";
    EXPECT_EQ(rules.towerNotRaised, 0) << "the player's tower holds 100 000";
    EXPECT_EQ(rules.allyNotRaised, 0) << "the player's characters hold 100 000";
    EXPECT_GT(rules.allies, 0);
    EXPECT_GT(rules.escPresses, 0);
    EXPECT_EQ(rules.pauseOpened, 0) << "the pause key does nothing in the tutorial";
    EXPECT_EQ(rules.advertShown, 0) << "no interstitial after the result popup";
    EXPECT_EQ(rules.tabProbes, 4);
    EXPECT_EQ(rules.tabSwitched, 0) << "the tabs are inert in the team editor's steps";
    EXPECT_GT(rules.cardRaised, 0);
    EXPECT_EQ(rules.cardPartsBelow, 0) << "the highlighted card is raised whole, not its frame over its portrait";
    EXPECT_EQ(rules.cardLeftRaised, 0);
    // The roll of the tutorial battle: character cards come as SugarBeet, two at a time; after a
    // loss the collection hands the two the drag needs.
    for (const auto& [id, count] : rules.cardsAfter) {
        if (id == CharacterID::SugarBeet) continue;
        EXPECT_EQ(count, rules.cardsBefore[id]) << EnumName(id);
    }
    const int sugarBeetWon = rules.cardsAfter[CharacterID::SugarBeet] - rules.cardsBefore[CharacterID::SugarBeet];
    if (playBattle) {
        EXPECT_GE(sugarBeetWon, 2);
        EXPECT_EQ(sugarBeetWon % 2, 0);
    } else {
        EXPECT_EQ(sugarBeetWon, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(TutorialBattle, FirstRunTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

}  // namespace
