// The steps carried out from the overlay on the real screens: the fight of the first battle, the
// battle standing still until the highlighted card is tapped, the second level's fight that ends
// the tutorial in an ordinary battle, and a quit in the middle that ends it for good.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "battle/BaseTower.h"
#include "battle/GamePlayMgr.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/ModelCardGameplay.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"
#include "ui/tutorial/UITutorial.h"

using namespace TalvexFramework;

namespace {

class StepsTest : public TutorialFixture {
protected:
    GamePlayMgr& battle() { return *game->root().gameplayMgr; }
    const Morrowfen::BaseTower& PlayerTower() { return *battle().trTowerPlayer->GetComponent<Morrowfen::BaseTower>(); }
    // From the first start to the battle frozen on its first card.
    void ToFirstCard() {
        StartGame();
        Settle();
        TapFrame();
        ASSERT_TRUE(StaticVariable::isInBattle);
        Settle();
        ASSERT_EQ(StaticVariable::currentTutStep, TutorialStep::SpawnFirstCharacter);
    }
};

TEST_F(StepsTest, TheFirstBattleStandsStillUntilTheHighlightedCardIsTapped) {
    ToFirstCard();
    Morrowfen::UITutorial* t = overlay();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->focus(), hud().trContainTeam->GetChild(0));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // Seconds go by: no game time, no refill, nobody on the lane, no enemy summoned.
    const double gameTime = engine::Time::timeAsDouble();
    const int energy = hud().TotalEnergy();
    game->StepSeconds(5.0);
    EXPECT_EQ(engine::Time::timeAsDouble(), gameTime);
    EXPECT_EQ(hud().TotalEnergy(), energy);
    EXPECT_TRUE(battle().alliesAlive.empty());
    EXPECT_TRUE(battle().enemiesAlive.empty());
    // Another card's box lies under the blocker.
    input->Tap(hud().CardScreenPosition(1));
    game->Step(3);
    EXPECT_FALSE(hud().cardsTeam[1]->isCooldowing);
    // The highlighted one plays BoxingChicken; the battle runs on, the tutorial waits for home.
    TapFrame();
    EXPECT_TRUE(hud().cardsTeam[0]->isCooldowing);
    EXPECT_EQ(battle().alliesAlive.size(), 1u);
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::ClickTabCard);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(overlay(), nullptr);
    game->StepSeconds(1.0);
    EXPECT_GT(engine::Time::timeAsDouble(), gameTime + 0.9);
    // The tutorial battle: the player's tower and characters hold 100 000.
    EXPECT_EQ(PlayerTower().maxHealth, 100000.f);
}

TEST_F(StepsTest, TheSecondLevelsFightEndsTheTutorialInAnOrdinaryBattle) {
    StartGame();
    Settle();
    // Past the collection: the map's level 2 is highlighted.
    game->root().popupMgr->HidePopUp(UIName::UIEnterBattle);
    StaticVariable::currentTutStep = TutorialStep::ClickLevel1;
    engine::Node* level = game->root().popupMgr->trCanvasPopupHome;  // stands in for the map's button
    overlay()->ShowTut(level);
    Settle();
    TapFrame();
    // Level 2's team screen, pointed at its fight button.
    ASSERT_EQ(StaticVariable::currentTutStep, TutorialStep::BattleLevel1);
    EXPECT_EQ(StaticVariable::currentLevelCampain, 1);
    Morrowfen::UIEnterBattle* screen = game->root().uiMgr->uiEnterBattle;
    ASSERT_TRUE(screen && screen->isShown());
    Settle(1.0);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->focus(), screen->GetRectBtFight()->node());
    TapFrame();
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::None);
    ASSERT_TRUE(StaticVariable::isInBattle);
    EXPECT_EQ(overlay(), nullptr);
    game->Step(3);
    // Nothing of the tutorial is left in it: the tower's own health, the speed button, time runs.
    EXPECT_LT(PlayerTower().maxHealth, 100000.f);
    EXPECT_TRUE(hud().btSpeed->node()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(StepsTest, AFightThatCannotStartKeepsTheStepAndPointsAgain) {
    StartGame();
    Settle();
    // A team with nothing to play: the team screen says so and stays.
    for (int slot = 0; slot < 6; ++slot) PrefsMgr::SetTeam(0, slot, CharacterID::None);
    TapFrame();
    EXPECT_FALSE(StaticVariable::isInBattle);
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::EnterBattle);
    Settle();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->focus()->name(), "bt_fight");
}

TEST_F(StepsTest, AStepWhoseScreenIsNotUpStaysAndPointsAgain) {
    StartGame();
    Settle();
    // The detail step with no cards tab behind the overlay: nothing opens, nothing is left blocked.
    StaticVariable::currentTutStep = TutorialStep::ShowDetailCard;
    engine::Node* slot = game->root().popupMgr->ShownInstance(UIName::UIEnterBattle)->FindTransformRecursive("bt_close");
    overlay()->ShowTut(slot);
    Settle();
    TapFrame();
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::ShowDetailCard);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->focus(), slot);
    EXPECT_TRUE(overlay()->rectHighLight1->node()->activeSelf());
}

TEST_F(StepsTest, AQuitInTheMiddleEndsTheTutorialForGood) {
    for (bool finishFirstBattleStep : {false, true}) {
        SCOPED_TRACE(finishFirstBattleStep ? "quit in the first battle" : "quit on the team screen");
        engine::SettingsStore store;  // a fresh installation
        StaticVariable::Reset();
        StartGame(&store);
        ASSERT_EQ(StaticVariable::currentTutStep, TutorialStep::EnterBattle);
        if (finishFirstBattleStep) {
            Settle();
            TapFrame();
            Settle();
            ASSERT_EQ(StaticVariable::currentTutStep, TutorialStep::SpawnFirstCharacter);
        }
        input.reset();
        // The player quits; the next start is a later one, finished tutorial or not.
        game.reset();
        engine::Time::SetTimeScale(1.f);
        StaticVariable::Reset();
        StartGame(&store);
        EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::None);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(PrefsMgr::IsRunTutorial());
        // And the one after that too.
        input.reset();
        game.reset();
        StartGame(&store);
        EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::None);
        EXPECT_EQ(overlay(), nullptr);
        input.reset();
        game.reset();
    }
}

}  // namespace
