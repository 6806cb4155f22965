// The victory, defeat and pause popups over a battle: what they grant and when, the reveal, the
// ways out, and rewarded videos that are not there or that pay after the popup went away.
#include "ResultFixture.h"
#include "battle/BaseTower.h"
#include "core/GameEvents.h"
#include "engine/core/Subscription.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/battle/PopupFailed.h"
#include "ui/battle/PopupPause.h"
#include "ui/battle/PopupVictory.h"

namespace result_test {
namespace {

using Morrowfen::PopupFailed;
using Morrowfen::PopupPause;
using Morrowfen::PopupVictory;

// The active reward cards of a container, in order.
std::vector<engine::Node*> ActiveCards(engine::Node* container, bool withLast = true) {
    // Passing false for withLast leaves out the last child, which in the victory popup is the
    // bonus card. The container must then hold at least one child, because the count is unsigned.
    std::vector<engine::Node*> out;
    const size_t n = container->childCount() - (withLast ? 0 : 1);
    for (size_t i = 0; i < n; ++i)
        if (container->GetChild(i)->activeSelf()) out.push_back(container->GetChild(i));
    return out;
}

class ResultPopups : public ResultFixture {
protected:
    // The base set-up has to come first: it starts the game and seeds the profile that EnterBattle
    // builds on.
    void SetUp() override {
        ResultFixture::SetUp();
        EnterBattle(12);
    }
    // Looks the tower up on each call instead of keeping a pointer, so it can be asked again after
    // a restart.
    Morrowfen::BaseTower* Tower(bool player) {
        engine::Node* n = player ? ui::Gameplay()->trTowerPlayer : ui::Gameplay()->trTowerEnemy;
        return n->GetComponent<Morrowfen::BaseTower>();
    }
};

TEST_F(ResultPopups, AFallenTowerShowsItsPopupThreeSecondsLater) {
    struct Case {
        bool playerTowerFalls;
        UIName popup;
    };
    // The enemy's tower falling brings the victory popup, the player's the defeat popup.
    for (const Case c : {Case{false, UIName::PopupVictory}, Case{true, UIName::PopupFailed}}) {
        SCOPED_TRACE(EnumName(c.popup));
        // Each pass needs its own battle, since the one before ended on the home screen.
        EnterBattle(12);
        const int progress = PrefsMgr::LevelCampain();
        // Far more damage than the tower's health, so one hit brings it down.
        Tower(c.playerTowerFalls)->TakeDamage(1e9f);
        // The campaign progress moves on the fall itself, not with the popup three seconds later,
        // and only for a win.
        EXPECT_EQ(PrefsMgr::LevelCampain(), progress + (c.playerTowerFalls ? 0 : 1));
        // 2.9 s and then 2.9 + 0.2 = 3.1 s bracket the delay from both sides.
        game.StepSeconds(2.9);
        EXPECT_FALSE(ui::Popups().CheckPopupActive(c.popup));
        game.StepSeconds(0.2);
        EXPECT_TRUE(ui::Popups().CheckPopupActive(c.popup));
        ui::Scenes().LoadSceneHome();
        EXPECT_FALSE(ui::Popups().CheckPopupActive(c.popup));
    }
}

TEST_F(ResultPopups, VictoryGrantsTheLevelsRewardsAtOnce) {
    // Level 12 won at progress 13 pays the replay list: gold, experience, one common card.
    PrefsMgr::SetLevelCampain(13);
    // Taken before the popup is shown, because showing it is what pays.
    const int gold = PrefsMgr::Gold(), exp = PrefsMgr::ExpPlayer(), commons = CommonCards();
    auto* victory = Show<PopupVictory>(UIName::PopupVictory);
    ASSERT_NE(victory, nullptr);
    const auto cards = ActiveCards(victory->trContainReward, false);
    ASSERT_EQ(cards.size(), 3u);
    // The profile must grow by exactly what the card prints: CardAmount drops the leading sign, so
    // "+50" would mean 50 more gold.
    EXPECT_EQ(PrefsMgr::Gold(), gold + CardAmount(cards[0]));
    EXPECT_EQ(PrefsMgr::ExpPlayer(), exp + CardAmount(cards[1]));
    // The sum over all common characters is compared, so it does not matter which of them the roll
    // picked.
    EXPECT_EQ(CommonCards(), commons + CardAmount(cards[2]));
    EXPECT_EQ(CardText(cards[2]).front(), 'x');
    EXPECT_TRUE(victory->btTapOpen->node()->activeSelf());
    EXPECT_FALSE(victory->footerButton->activeSelf());

    // The reveal pays nothing more; closing and showing again rolls afresh.
    victory->btTapOpen->Press();
    game.StepSeconds(3.0);
    EXPECT_EQ(PrefsMgr::Gold(), gold + CardAmount(cards[0]));
    ui::Popups().HidePopUp(UIName::PopupVictory);
    // A fresh baseline, since the second showing grants its own roll on top of the first.
    const int goldBefore = PrefsMgr::Gold();
    victory = Show<PopupVictory>(UIName::PopupVictory);
    EXPECT_EQ(PrefsMgr::Gold(), goldBefore + CardAmount(ActiveCards(victory->trContainReward)[0]));
    EXPECT_TRUE(victory->btTapOpen->node()->activeSelf());
    EXPECT_FALSE(victory->footerButton->activeSelf());
}

TEST_F(ResultPopups, VictoryInTheArenaPaysNothing) {
    // Only the mode changes; the level is still 12, so the empty reward list comes from the arena
    // and not from the level.
    StaticVariable::battleMode = BattleType::Arena;
    const int gold = PrefsMgr::Gold();
    auto* victory = Show<PopupVictory>(UIName::PopupVictory);
    EXPECT_TRUE(ActiveCards(victory->trContainReward, false).empty());
    EXPECT_EQ(PrefsMgr::Gold(), gold);
}

TEST_F(ResultPopups, TheTapOpensAllButTheBonusAndTheFooterFollowsInRealTime) {
    StaticVariable::currentLevelCampain = 10;  // the first wooden chest: up to six cards
    PrefsMgr::SetLevelCampain(11);
    auto* victory = Show<PopupVictory>(UIName::PopupVictory);
    engine::Node* bonus = victory->trCardBonus->node();
    // Pins the bonus card as the last child, which ActiveCards relies on when it leaves that child
    // out.
    ASSERT_EQ(victory->trContainReward->GetChild(victory->trContainReward->childCount() - 1), bonus);
    const auto cards = ActiveCards(victory->trContainReward, false);
    ASSERT_GE(cards.size(), 4u);
    game.StepSeconds(2.0);  // every card has popped in
    for (engine::Node* c : ActiveCards(victory->trContainReward)) EXPECT_EQ(c->localScale(), glm::vec3(1.f));

    // Frozen game time does not hold the footer back: it waits on the wall clock.
    ui::Events().onPauseGame.Raise();
    victory->btTapOpen->Press();
    EXPECT_FALSE(victory->btTapOpen->node()->activeSelf());
    // The footer waits 0.2 s for each opened card plus one second more: six cards give 6 * 0.2 +
    // 1.0 = 2.2 s.
    const double footerAt = cards.size() * 0.2 + 1.0;
    // Checks 0.05 s before and 0.05 s after that moment: with six cards, hidden at 2.15 s and
    // shown at 2.25 s.
    game.StepSeconds(footerAt - 0.05);
    EXPECT_FALSE(victory->footerButton->activeSelf());
    for (engine::Node* c : cards) EXPECT_TRUE(FaceUp(c));
    game.StepSeconds(0.1);
    EXPECT_TRUE(victory->footerButton->activeSelf());
    // The tap does not turn the bonus card; it stays face down even once the footer is up.
    EXPECT_TRUE(FaceDown(bonus));
}

TEST_F(ResultPopups, TheFooterOfAnEarlierShowingDoesNotAppearOnALaterOne) {
    auto* victory = Show<PopupVictory>(UIName::PopupVictory);
    // Starts the footer's wait, and the popup is then hidden before it is over. The second showing
    // is not tapped, so a footer appearing there could only come from this wait.
    victory->btTapOpen->Press();
    ui::Popups().HidePopUp(UIName::PopupVictory);
    victory = Show<PopupVictory>(UIName::PopupVictory);
    // Longer than the wait needs even for six cards (2.2 s), so a leftover one would have fired by
    // now.
    game.StepSeconds(3.0);
    EXPECT_FALSE(victory->footerButton->activeSelf());
}

TEST_F(ResultPopups, HomeAndContinueLeaveTheBattle) {
    // Pointers to the two button members let one body test both ways out.
    for (auto pick : {&PopupVictory::bt_home, &PopupVictory::bt_continue}) {
        EnterBattle(12);
        auto* victory = Show<PopupVictory>(UIName::PopupVictory);
        victory->btTapOpen->Press();
        // Gives the reveal time to finish and the footer to come up before a button is pressed.
        game.StepSeconds(3.0);
        (victory->*pick)->Press();
        EXPECT_FALSE(ui::Popups().CheckPopupActive(UIName::PopupVictory));
        EXPECT_FALSE(StaticVariable::isInBattle);
        EXPECT_FALSE(ui::Gameplay()->node()->activeSelf());
    }
}

TEST_F(ResultPopups, WithoutAVideoTheBonusAndTheFreeRewardSaySoAndPayNothing) {
    const int gold = PrefsMgr::Gold(), commons = CommonCards();
    auto* victory = Show<PopupVictory>(UIName::PopupVictory);
    // The win has already paid by now, so "pays nothing" has to be measured from here and not from
    // the values before the popup.
    const int goldAfterWin = PrefsMgr::Gold(), commonsAfterWin = CommonCards();
    ASSERT_GT(goldAfterWin, gold);
    // The fixture's advert network has a fill rate of 0, so the press finds no video to show.
    victory->trCardBonus->Press();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available!"});
    EXPECT_TRUE(FaceDown(victory->trCardBonus->node()));
    EXPECT_EQ(CommonCards(), commonsAfterWin);
    (void)commons;
    ui::Popups().HidePopUp(UIName::PopupVictory);
    // Messages() lists every message still up; without this wait the next check would find two.
    game.StepSeconds(3.1);  // the message goes

    auto* failed = Show<PopupFailed>(UIName::PopupFailed);
    failed->bt_free_reward->Press();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available"});
    // The offer is not used up by a failed attempt: the button stays and the cards stay closed.
    EXPECT_TRUE(failed->bt_free_reward->node()->activeSelf());
    // Unlike victory, showing the defeat popup pays nothing by itself, so the gold is still what
    // the win left.
    EXPECT_EQ(PrefsMgr::Gold(), goldAfterWin);
    for (engine::Node* c : ActiveCards(failed->trContainReward)) EXPECT_TRUE(FaceDown(c));
}

TEST_F(ResultPopups, AVideoBonusShowsOnTheBonusCardWhileThePopupIsUp) {
    auto* victory = Show<PopupVictory>(UIName::PopupVictory);
    // Read after the popup is shown, so that the cards granted by the win are not counted as
    // bonus.
    const int commons = CommonCards();
    // MakeBonusReward returns the action that a completed video runs; the second pair of
    // parentheses runs it right away, with no advert involved.
    victory->MakeBonusReward()();
    engine::Node* bonus = victory->trCardBonus->node();
    // Kept in a variable because the next bonus writes its own amount on the same card.
    const int amount = CardAmount(bonus);
    EXPECT_GE(amount, 3);
    EXPECT_LE(amount, 5);
    EXPECT_EQ(CommonCards(), commons + amount);
    game.StepSeconds(0.1 + 0.7);
    EXPECT_TRUE(FaceUp(bonus));
    // Each completed video pays one bonus.
    victory->MakeBonusReward()();
    // CardAmount now reads the second bonus, so the total is both: a 3 followed by a 5 must add 8
    // cards.
    EXPECT_EQ(CommonCards(), commons + amount + CardAmount(bonus));
}

TEST_F(ResultPopups, AVideoThatPaysAfterThePopupWentStillGrantsButLeavesThePopupAlone) {
    // Victory: the bonus is granted; the hidden bonus card keeps its face and text.
    auto* victory = Show<PopupVictory>(UIName::PopupVictory);
    engine::Node* bonus = victory->trCardBonus->node();
    const std::string bonusText = CardText(bonus);
    // Made while the popup is up and run only after leaving, as when a video finishes late.
    auto lateBonus = victory->MakeBonusReward();
    ui::Scenes().LoadSceneHome();
    const int commons = CommonCards();
    lateBonus();
    // Only a range can be checked here: the card keeps its old text, so the amount rolled is
    // printed nowhere on it.
    EXPECT_GE(CommonCards(), commons + 3);
    EXPECT_LE(CommonCards(), commons + 5);
    EXPECT_EQ(CardText(bonus), bonusText);
    EXPECT_TRUE(FaceDown(bonus));

    // Defeat: the consolation is granted even once the next battle is on, and its cards stay as
    // that battle's popup will need them.
    EnterBattle(12);
    auto* failed = Show<PopupFailed>(UIName::PopupFailed);
    std::vector<std::string> texts;
    // The texts are copied out as strings, because the cards themselves could be rewritten by the
    // late reward.
    for (engine::Node* c : ActiveCards(failed->trContainReward)) texts.push_back(CardText(c));
    auto lateFree = failed->MakeFreeReward();
    ui::Popups().HidePopUp(UIName::PopupFailed);
    const int gold = PrefsMgr::Gold(), exp = PrefsMgr::ExpPlayer();
    lateFree();
    // As with the bonus, the amounts are known only as ranges: 20 to 40 gold and at least 3
    // experience.
    EXPECT_GE(PrefsMgr::Gold(), gold + 20);
    EXPECT_LE(PrefsMgr::Gold(), gold + 40);
    EXPECT_GE(PrefsMgr::ExpPlayer(), exp + 3);
    std::vector<std::string> after;
    // Read from the hidden popup, whose cards must be just as they were before the reward was
    // paid.
    for (engine::Node* c : ActiveCards(failed->trContainReward)) after.push_back(CardText(c));
    EXPECT_EQ(after, texts);
    EXPECT_TRUE(failed->bt_free_reward->node()->activeSelf());
}

TEST_F(ResultPopups, TheFreeRewardOfTheDefeatShowsOnItsCards) {
    auto* failed = Show<PopupFailed>(UIName::PopupFailed);
    game.StepSeconds(1.0);
    const int gold = PrefsMgr::Gold(), exp = PrefsMgr::ExpPlayer();
    failed->MakeFreeReward()();
    // A paid reward takes its button away, so one showing cannot be paid twice through it.
    EXPECT_FALSE(failed->bt_free_reward->node()->activeSelf());
    const auto cards = ActiveCards(failed->trContainReward);
    ASSERT_GE(cards.size(), 2u);
    // The first card carries the gold and the second the experience, in the same order as in the
    // victory popup.
    EXPECT_EQ(PrefsMgr::Gold(), gold + CardAmount(cards[0]));
    EXPECT_EQ(PrefsMgr::ExpPlayer(), exp + CardAmount(cards[1]));
    // The cards turn one after another, so the wait grows by 0.2 s with each: two cards need 0.4 +
    // 0.7 = 1.1 s.
    game.StepSeconds(0.2 * cards.size() + 0.7);
    for (engine::Node* c : cards) EXPECT_TRUE(FaceUp(c));
    // Shown again, the popup offers the video again over face-down cards.
    ui::Popups().HidePopUp(UIName::PopupFailed);
    failed = Show<PopupFailed>(UIName::PopupFailed);
    EXPECT_TRUE(failed->bt_free_reward->node()->activeSelf());
    for (engine::Node* c : ActiveCards(failed->trContainReward)) EXPECT_TRUE(FaceDown(c));
}

TEST_F(ResultPopups, RestartFightsTheSameOpponentAgain) {
    GamePlayMgr* battle = ui::Gameplay();
    // A copy, not a reference, so that a restart which changed the opponent would show up in the
    // comparison below.
    const DataTeamSave opponent = battle->teamOpponent;
    Tower(true)->TakeDamage(1e9f);
    game.StepSeconds(3.1);
    // Show is used only to get at the popup that is already up. If it had not come by itself, the
    // pointer stays null and the assertion fails, instead of the test opening the popup on its
    // own.
    auto* failed = ui::Popups().CheckPopupActive(UIName::PopupFailed)
                       ? Show<PopupFailed>(UIName::PopupFailed)
                       : nullptr;
    ASSERT_NE(failed, nullptr);
    std::vector<std::string> events;
    // Declared after events, so it is destroyed before the list its handler writes to.
    engine::SubscriptionList subs;
    subs += ui::Events().onExitGameplay.Subscribe([&] { events.push_back("exit"); });
    failed->bt_restart->Press();

    // Exactly one exit: the old battle is left once before the new one begins.
    EXPECT_EQ(events, std::vector<std::string>{"exit"});
    EXPECT_FALSE(ui::Popups().CheckPopupActive(UIName::PopupFailed));
    EXPECT_TRUE(battle->node()->activeSelf());
    EXPECT_EQ(battle->teamOpponent.slots, opponent.slots);
    size_t cardsOfOpponent = 0;
    // Each comparison adds 0 or 1, so this counts the opponent's filled slots.
    for (const auto& slot : opponent.slots) cardsOfOpponent += slot.charID != CharacterID::None;
    // One status entry per opposing card; entries left over from the first battle would make the
    // count too high.
    EXPECT_EQ(battle->dictCardStatus.size(), cardsOfOpponent);
    EXPECT_FALSE(StaticVariable::isEndGame);
    // The player's tower had taken the fatal hit, so health above zero shows that the towers were
    // set up anew.
    EXPECT_GT(Tower(true)->health(), 0.f);
    EXPECT_GT(Tower(false)->health(), 0.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(ResultPopups, PauseFreezesTheBattleUntilContinue) {
    auto* pause = Show<PopupPause>(UIName::PopupPause);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // The harness keeps running frames while the scale is 0, and none of them may bring the game
    // time back.
    game.StepSeconds(1.0);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    pause->bt_continue->Press();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(ui::Popups().CheckPopupActive(UIName::PopupPause));
    EXPECT_TRUE(StaticVariable::isInBattle);
}

TEST_F(ResultPopups, QuitFromPauseResumesTimeBeforeLeaving) {
    auto* pause = Show<PopupPause>(UIName::PopupPause);
    std::vector<std::string> events;
    engine::SubscriptionList subs;
    // Both handlers write to the same list, so the check below covers the order of the two events
    // and not only that they came.
    subs += ui::Events().onResumeGame.Subscribe([&] { events.push_back("resume"); });
    subs += ui::Events().onExitGameplay.Subscribe([&] { events.push_back("exit"); });
    pause->bt_quit->Press();
    // Resume has to come first; otherwise the exit handlers would run while time is still frozen.
    EXPECT_EQ(events, (std::vector<std::string>{"resume", "exit"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(ui::Popups().CheckPopupActive(UIName::PopupPause));
    EXPECT_FALSE(StaticVariable::isInBattle);
}

TEST_F(ResultPopups, PauseSwitchesShowAndDriveTheAudioSettings) {
    // The two settings start with opposite values, so switches wired to the wrong setting would be
    // noticed.
    PrefsMgr::SetMusicOn(false);
    PrefsMgr::SetSoundOn(true);
    auto* pause = Show<PopupPause>(UIName::PopupPause);
    EXPECT_FALSE(pause->toggleMusic->isOn());
    EXPECT_TRUE(pause->toggleSound->isOn());
    // Changing a switch must write through to the profile at once, without closing the popup.
    pause->toggleMusic->SetIsOn(true);
    pause->toggleSound->SetIsOn(false);
    EXPECT_TRUE(PrefsMgr::MusicOn());
    EXPECT_FALSE(PrefsMgr::SoundOn());
    // Showing again reads the profile again.
    pause->bt_continue->Press();
    pause = Show<PopupPause>(UIName::PopupPause);
    EXPECT_TRUE(pause->toggleMusic->isOn());
    EXPECT_FALSE(pause->toggleSound->isOn());
}

}  // namespace
}  // namespace result_test
