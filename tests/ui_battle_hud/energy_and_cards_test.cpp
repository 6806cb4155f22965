// The HUD's card economy in a running battle: the full meter at the start, spending and dimming,
// cooldowns against energy, the meter's cells and glow, the refill in scaled time, the FullEnergy
// fill, and which team slots get a box.
#include <algorithm>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "QuietLog.h"
#include "battle/BattleAccess.h"
#include "battle/GamePlayMgr.h"
#include "core/GameMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIGameplay.h"

using namespace TalvexFramework;

namespace {

// BigFoot 4 (cooldown 6 s), ThunderDragon 7, SunGod 9, FireDragon 6, BoxingChicken 2.
HudFixture::Team Spenders() {
    // The costs straddle 6: once BigFoot has taken 4 from a full meter of 10, the 7 and the 9 are
    // out of reach while the 6 and the 2 are still playable. The last slot stays empty.
    return {CharacterID::BigFoot, CharacterID::ThunderDragon, CharacterID::SunGod,
            CharacterID::FireDragon, CharacterID::BoxingChicken, CharacterID::None};
}

}  // namespace

TEST_F(HudFixture, TheBattleStartsWithAFullMeterAndEveryShownCardPlayable) {
    EnterBattle();
    EXPECT_EQ(hud().TotalEnergy(), 10);
    // TotalEnergy counts whole units, while currentFillProgress is the fraction of the meter; full
    // is checked as at least 1 instead of an exact float.
    EXPECT_GE(hud().currentFillProgress, 1.f);
    EXPECT_EQ(hud().txtCntEnergy->text(), "10");
    // The overlay covers the part still missing, so a full meter leaves it at 0.
    EXPECT_FLOAT_EQ(hud().imgFillOverlay->fillAmount(), 0.f);
    EXPECT_TRUE(hud().goLightFullBar->activeSelf());
    // Counts filled slots, not boxes: the default team fills four of the six.
    ASSERT_EQ(hud().cardsActive.size(), 4u);
    for (int box = 0; box < 4; ++box) {
        EXPECT_TRUE(hud().cardsTeam[box]->trContain->activeSelf());
        EXPECT_FALSE(Dimmed(box)) << box;
        EXPECT_TRUE(Clickable(box)) << box;
    }
    // The two empty slots: hidden and never counted.
    for (int box : {4, 5}) EXPECT_FALSE(hud().cardsTeam[box]->trContain->activeSelf()) << box;
    // The expected cost is looked up, so a change to the card data does not break this check. A
    // stored level of 0 is what reads "Level 1".
    EXPECT_EQ(hud().cardsTeam[0]->txtEnergy->text(), std::to_string(CostOf(CharacterID::BoxingChicken)));
    EXPECT_EQ(hud().cardsTeam[0]->txtLevel->text(), "Level 1");
}

TEST_F(HudFixture, SpendingFourOfTenDimsEveryDearerCardAndThePlayedOneStaysDimThroughItsCooldown) {
    EnterBattle(Spenders());
    const int bigFoot = BoxOf(CharacterID::BigFoot);
    // Pins the cost, because the numbers below (10 - 4 = 6, then a 4 s refill) rest on it.
    ASSERT_EQ(CostOf(CharacterID::BigFoot), 4);
    const size_t before = Allies();
    // No frame is stepped between the press and the checks that follow, so the spending, the new
    // ally and the dimming all have to happen inside the click itself.
    hud().cardsTeam[bigFoot]->btCard->Press();
    EXPECT_EQ(hud().TotalEnergy(), 6);
    EXPECT_EQ(Allies(), before + 1);
    EXPECT_FALSE(hud().goLightFullBar->activeSelf());
    // At once: the 7 and the 9 dim; the 6 and the 2 stay playable.
    for (CharacterID id : {CharacterID::ThunderDragon, CharacterID::SunGod}) {
        EXPECT_TRUE(Dimmed(BoxOf(id))) << EnumName(id);
        EXPECT_FALSE(Clickable(BoxOf(id))) << EnumName(id);
    }
    for (CharacterID id : {CharacterID::FireDragon, CharacterID::BoxingChicken}) EXPECT_TRUE(Clickable(BoxOf(id))) << EnumName(id);
    EXPECT_TRUE(hud().cardsTeam[bigFoot]->isCooldowing);
    EXPECT_TRUE(hud().cardsTeam[bigFoot]->imgOverlayFill->node()->activeSelf());

    // The refill covers it again after 4 s, but its 6 s cooldown still runs; the sweep runs down.
    game->StepSeconds(5.0);
    // At one unit a second the missing 4 units are back before 5 s, so from here on only the
    // cooldown can be keeping the card dim.
    EXPECT_EQ(hud().TotalEnergy(), 10);
    EXPECT_TRUE(Dimmed(bigFoot));
    EXPECT_FALSE(Clickable(bigFoot));
    const float sweep = hud().cardsTeam[bigFoot]->imgOverlayFill->fillAmount();
    EXPECT_GT(sweep, 0.f);
    // One of the six seconds is left, about 0.17 of the sweep; the bound leaves room for the exact
    // frame.
    EXPECT_LT(sweep, 0.4f);
    // 5.0 + 1.2 = 6.2 s since the play, just past the 6 s cooldown.
    game->StepSeconds(1.2);
    EXPECT_FALSE(hud().cardsTeam[bigFoot]->isCooldowing);
    EXPECT_FALSE(Dimmed(bigFoot));
    EXPECT_TRUE(Clickable(bigFoot));
}

TEST_F(HudFixture, ACooldownThatEndsBelowTheCostLightsTheCardOnTheFrameTheEnergyReachesIt) {
    EnterBattle(Spenders());
    // The slow refill makes the cooldown finish first. At one unit a second the meter would hold 6
    // by then, the card would light at once, and the case under test would never arise.
    game->root().gameplayMgr->fillEnergySpeed = 0.5f;  // half a unit a second
    const int bigFoot = BoxOf(CharacterID::BigFoot);
    hud().cardsTeam[bigFoot]->btCard->Press();                       // 10 -> 6
    hud().cardsTeam[BoxOf(CharacterID::FireDragon)]->btCard->Press();  // 6 -> 0
    ASSERT_EQ(hud().TotalEnergy(), 0);
    // The 6 s cooldown ends at about 3 energy: the card stays dim and unclickable.
    ASSERT_TRUE(StepUntil([&] { return !hud().cardsTeam[bigFoot]->isCooldowing; }));
    EXPECT_LT(hud().TotalEnergy(), 4);
    EXPECT_TRUE(Dimmed(bigFoot));
    EXPECT_FALSE(Clickable(bigFoot));
    // Steps a single frame at a time, so the loop ends on the very frame that brings the fourth
    // unit. The checks after it step no further and would fail if the card lit one frame late.
    while (hud().TotalEnergy() < 4) {
        EXPECT_TRUE(Dimmed(bigFoot));
        game->Step();
    }
    EXPECT_FALSE(Dimmed(bigFoot));
    EXPECT_TRUE(Clickable(bigFoot));
    // Becoming playable again also plays the highlight animation on the card, not just the removal
    // of the dimming.
    EXPECT_TRUE(hud().cardsTeam[bigFoot]->animator->IsPlaying("hightLight"));
}

TEST_F(HudFixture, TwoPlaysOfOneCardInOneFrameSpendOnce) {
    EnterBattle(Spenders());
    const int bigFoot = BoxOf(CharacterID::BigFoot);
    const size_t before = Allies();
    // What a key and a click in the same frame amount to: two calls before anything redraws.
    hud().OnClickCard(CharacterID::BigFoot, 0, bigFoot);
    // The 6 units left would still cover a second BigFoot at 4, so energy is not what refuses this
    // call; the state left by the first play has to. If it went through, the meter would read 2.
    hud().OnClickCard(CharacterID::BigFoot, 0, bigFoot);
    EXPECT_EQ(hud().TotalEnergy(), 6);
    EXPECT_EQ(Allies(), before + 1);
    // A card the energy does not cover is not played either.
    hud().OnClickCard(CharacterID::SunGod, 0, BoxOf(CharacterID::SunGod));
    // Here it is the other way round: SunGod has not been played, but costs 9 against 6.
    EXPECT_EQ(hud().TotalEnergy(), 6);
    EXPECT_EQ(Allies(), before + 1);
    EXPECT_GE(hud().currentFillProgress, 0.f);
}

TEST_F(HudFixture, AKeyAndATapOnTheSameCardInOneFrameSpendOnce) {
    EnterBattle(Spenders());
    const int bigFoot = BoxOf(CharacterID::BigFoot);
    const size_t before = Allies();
    // The tap releases (and clicks) on frame 1, the key goes down on frame 1.
    input().Tap(hud().CardScreenPosition(bigFoot), 0, 0);
    // The key is found by adding the box index to Alpha1, which relies on the digit keys having
    // consecutive values.
    input().KeyPress(static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha1) + bigFoot), 1);
    // Enough frames for both scripted inputs to arrive, yet too few for the refill to add a whole
    // unit and blur the expected 6.
    game->Step(4);
    EXPECT_EQ(hud().TotalEnergy(), 6);
    EXPECT_EQ(Allies(), before + 1);
    EXPECT_TRUE(hud().cardsTeam[bigFoot]->isCooldowing);
}

TEST_F(HudFixture, KeysOneToSixPlayBoxesOneToSix) {
    // All six slots are filled, so that each number key has a box to play.
    const Team six = {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot,
                      CharacterID::CaveMan1, CharacterID::SugarBeet, CharacterID::Chomper};
    EnterBattle(six);
    for (int box = 0; box < 6; ++box) {
        // Refilled on every pass, so each card is affordable whatever the earlier ones cost, and
        // the expected rest is simply 10 minus this card's cost.
        hud().FillEnergyBar(10);
        const size_t before = Allies();
        input().KeyPress(static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha1) + box));
        game->Step(2);
        EXPECT_EQ(Allies(), before + 1) << "key " << box + 1;
        EXPECT_EQ(hud().TotalEnergy(), 10 - CostOf(six[box])) << "key " << box + 1;
        // Only the later boxes are checked, since the earlier ones may still be cooling down from
        // their own pass.
        for (int other = box + 1; other < 6; ++other) EXPECT_FALSE(hud().cardsTeam[other]->isCooldowing) << other;
        EXPECT_TRUE(hud().cardsTeam[box]->isCooldowing) << box;
    }
}

TEST_F(HudFixture, ATapOnABoxPlaysItsCard) {
    EnterBattle(Spenders());
    const int chicken = BoxOf(CharacterID::BoxingChicken);
    // Goes through the scripted input at the box's screen position, so hit testing is covered too,
    // which Press on the button would skip.
    input().Tap(hud().CardScreenPosition(chicken));
    game->Step(3);
    EXPECT_EQ(hud().TotalEnergy(), 8);
    EXPECT_TRUE(hud().cardsTeam[chicken]->isCooldowing);
}

TEST_F(HudFixture, TheMeterLightsOnlyTheNewCellAndGlowsWhileFull) {
    EnterBattle();
    // Sets the meter instead of adding to it: from the full 10 at the start it goes down to 5, and
    // the glow goes out.
    hud().FillEnergyBar(5);
    EXPECT_FALSE(hud().goLightFullBar->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return hud().TotalEnergy() == 6; }));
    // Cell n stands for unit n + 1, so reaching 6 highlights cell 5 and no other; the cells below
    // it must not play again.
    for (int cell = 0; cell < 10; ++cell)
        EXPECT_EQ(hud().energyCells[cell]->IsPlaying("hightLight"), cell == 5) << "cell " << cell;
    EXPECT_EQ(hud().txtCntEnergy->text(), "6");
    EXPECT_NEAR(hud().imgFillOverlay->fillAmount(), 1.f - hud().currentFillProgress, 1e-5f);
    EXPECT_FALSE(hud().goLightFullBar->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return hud().TotalEnergy() == 10; }));
    EXPECT_TRUE(hud().goLightFullBar->activeSelf());
    EXPECT_TRUE(hud().energyCells[9]->IsPlaying("hightLight"));
    // Any spending from a full meter has to put the glow out at once, before the next frame.
    hud().cardsTeam[0]->btCard->Press();
    EXPECT_FALSE(hud().goLightFullBar->activeSelf());
}

TEST_F(HudFixture, ATimeScaleOfZeroFreezesTheRefill) {
    EnterBattle();
    hud().FillEnergyBar(2);
    engine::Time::SetTimeScale(0.f);
    const float progress = hud().currentFillProgress;
    // The harness clock still advances by 3 s, which at scale 1 would have brought three more
    // units.
    game->StepSeconds(3.0);
    // Exact equality on purpose: a frozen meter gains nothing, not even a tiny fraction per frame.
    EXPECT_EQ(hud().currentFillProgress, progress);
    EXPECT_EQ(hud().TotalEnergy(), 2);
    engine::Time::SetTimeScale(1.f);
    // A little over one second, enough for one unit in spite of frame rounding and far short of a
    // second one, so 2 becomes 3.
    game->StepSeconds(1.05);
    EXPECT_EQ(hud().TotalEnergy(), 3);
}

TEST_F(HudFixture, AFullFillInMidBattleStaysFullAndTheSkillReachesTheHud) {
    EnterBattle(Spenders());
    // SunGod costs 9, which leaves 1 and puts every other card out of reach.
    hud().cardsTeam[BoxOf(CharacterID::SunGod)]->btCard->Press();
    ASSERT_EQ(hud().TotalEnergy(), 1);
    // The FullEnergy skill's way in.
    Morrowfen::battle::FillPlayerEnergy(10);
    EXPECT_EQ(hud().TotalEnergy(), 10);
    EXPECT_TRUE(hud().goLightFullBar->activeSelf());
    // ThunderDragon needs 7 and was dimmed at 1, so the fill must also refresh the cards, not only
    // the meter.
    EXPECT_TRUE(Clickable(BoxOf(CharacterID::ThunderDragon)));
    // Checked on every frame, because a full meter that wrapped round or fell back for a moment
    // could be missed by one look at the end.
    for (int i = 0; i < 120; ++i) {
        game->Step();
        ASSERT_EQ(hud().TotalEnergy(), 10) << "frame " << i;
    }
    EXPECT_GE(hud().currentFillProgress, 1.f);
}

TEST_F(HudFixture, ASlotHoldingAnUnownedCardIsTreatedAsEmpty) {
    std::vector<std::string> warnings;
    // Installed ahead of EnterBattle, so that warnings logged while the team loads are collected.
    engine::SetLogSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
    });
    // Only a damaged profile does this: a card in the team that the profile says is not owned.
    Team team = DefaultTeam();
    team[2] = CharacterID::Wukong;
    // The second argument lists the cards to leave unowned; the assertion below confirms it by the
    // stored level of -1.
    EnterBattle(team, {CharacterID::Wukong});
    ASSERT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::Wukong), -1);
    EXPECT_FALSE(hud().cardsTeam[2]->trContain->activeSelf());
    // BoxOf gives -1 for a card that no box shows, so its result must not be used as an index
    // unchecked.
    EXPECT_EQ(BoxOf(CharacterID::Wukong), -1);
    EXPECT_EQ(hud().cardsActive.size(), 3u);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) { return w.find("Wukong") != std::string::npos; }));
    InstallQuietLog();
}
