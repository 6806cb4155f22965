// The HUD around the card economy: tower health, the end of a battle, a second battle after the
// first, the pause button and keys in and out of the tutorial, the x2 speed against pause and
// resume, the tutorial's first-frame hook without an overlay, and the autoplay bot tapping the HUD.
#include <algorithm>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "QuietLog.h"
#include "battle/GamePlayMgr.h"
#include "core/GameEvents.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/AutoplayHud.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"

using namespace TalvexFramework;

namespace {

// Error and warning lines of the log while it lives.
struct LogLines {
    LogLines() {
        engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) lines.emplace_back(m);
        });
    }
    ~LogLines() { InstallQuietLog(); }
    bool Mentions(std::string_view what) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(HudFixture, HealthBarsSlideToTheTowersShareKeptWithinZeroAndOne) {
    EnterBattle();
    struct Case {
        bool player;
        float raised, shown;
    };
    const Case cases[] = {{false, 0.4f, 0.4f}, {false, -0.5f, 0.f}, {true, 1.7f, 1.f}, {true, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        Morrowfen::ModelUIPlayer& bar = c.player ? *hud().playerStatus : *hud().opponentStatus;
        const float from = bar.imgFillHealth->fillAmount();
        game->root().gameEvents->onHealthChange.Raise(c.player, c.raised);
        game->Step(3);
        const float during = bar.imgFillHealth->fillAmount();
        if (from != c.shown) {
            EXPECT_TRUE(during != from && during != c.shown) << c.raised << ": the bar slides";
        }
        game->StepSeconds(0.5);
        EXPECT_FLOAT_EQ(bar.imgFillHealth->fillAmount(), c.shown) << c.raised;
    }
}

TEST_F(HudFixture, TheEndOfTheBattleStopsTheRefillAndDisablesPauseAndCards) {
    EnterBattle();
    hud().FillEnergyBar(3);
    game->root().gameEvents->onEndGame.Raise(true);
    EXPECT_FALSE(hud().bt_pause->IsInteractable());
    for (int box = 0; box < 4; ++box) EXPECT_FALSE(Clickable(box)) << box;
    const size_t before = Allies();
    hud().OnClickCard(CharacterID::BoxingChicken, 0, 0);
    EXPECT_EQ(Allies(), before);
    game->StepSeconds(2.0);
    EXPECT_EQ(hud().TotalEnergy(), 3);
}

TEST_F(HudFixture, SweepsOfThePreviousBattleCannotLightABoxOfTheNext) {
    EnterBattle();
    hud().cardsTeam[2]->btCard->Press();  // BigFoot: a 6 s cooldown
    game->StepSeconds(1.0);
    game->root().sceneMgr->LoadSceneHome();
    game->Step();
    EnterBattle();
    Morrowfen::ModelCardGameplay& box = *hud().cardsTeam[2];
    EXPECT_FALSE(engine::Tweens::IsTweening(box.imgOverlayFill));
    ASSERT_FALSE(box.isCooldowing);
    ASSERT_TRUE(Clickable(2));
    // Past the end of the old sweep: nothing lights the box again, nothing moves its sweep.
    hud().cardsTeam[0]->btCard->Press();
    game->StepSeconds(5.5);
    EXPECT_FALSE(box.animator->IsPlaying("hightLight"));
    EXPECT_FALSE(box.imgOverlayFill->node()->activeSelf());
    EXPECT_TRUE(Clickable(2));
}

TEST_F(HudFixture, PauseIsInertDuringTheTutorialAndOpensThePausePopupOutsideIt) {
    EnterBattle();
    PopupMgr& popups = *game->root().popupMgr;
    for (bool tutorial : {true, false}) {
        for (bool byKey : {false, true}) {
            StaticVariable::currentTutStep = tutorial ? TutorialStep::BattleLevel1 : TutorialStep::None;
            if (byKey) {
                input().KeyPress(engine::Key::Escape);
                game->Step(2);
            } else {
                hud().bt_pause->Press();
            }
            const char* how = byKey ? "Esc" : "button";
            EXPECT_EQ(popups.CheckPopupActive(UIName::PopupPause), !tutorial) << how;
            EXPECT_EQ(engine::Time::timeScale(), tutorial ? 1.f : 0.f) << how;
            popups.HidePopUp(UIName::PopupPause);
            engine::Time::SetTimeScale(1.f);
        }
    }
}

TEST_F(HudFixture, PKeyPausesAndSpaceContinuesAtTheChosenSpeed) {
    PrefsMgr::SetBattleSpeed(2);
    EnterBattle();
    PopupMgr& popups = *game->root().popupMgr;
    ASSERT_EQ(engine::Time::timeScale(), 2.f);
    input().KeyPress(engine::Key::P);
    game->Step(2);
    ASSERT_TRUE(popups.CheckPopupActive(UIName::PopupPause));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // Keys do not play cards under the popup.
    input().KeyPress(engine::Key::Alpha1);
    game->Step(2);
    EXPECT_FALSE(hud().cardsTeam[0]->isCooldowing);
    input().KeyPress(engine::Key::Space);
    game->Step(2);
    EXPECT_FALSE(popups.CheckPopupActive(UIName::PopupPause));
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
    // Without the popup, Space does nothing.
    input().KeyPress(engine::Key::Space);
    game->Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
}

TEST_F(HudFixture, DoubleSpeedComposesWithPauseAndResumeAndIsRemembered) {
    PrefsMgr::SetBattleSpeed(1);
    EnterBattle();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    ASSERT_TRUE(hud().btSpeed->node()->activeSelf());
    hud().btSpeed->Press();
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
    EXPECT_EQ(PrefsMgr::BattleSpeed(), 2);
    GameEvents& ev = *game->root().gameEvents;
    ev.onPauseGame.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    ev.onResumeGame.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
    // Chosen while paused: it waits for the resume.
    ev.onPauseGame.Raise();
    hud().btSpeed->Press();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    ev.onResumeGame.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    hud().btSpeed->Press();
    // Twice the refill per frame.
    hud().FillEnergyBar(0);
    game->StepSeconds(1.05);
    EXPECT_EQ(hud().TotalEnergy(), 2);
    // The end resets it; so does leaving; the next battle takes the choice back.
    ev.onEndGame.Raise(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    game->root().sceneMgr->LoadSceneHome();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EnterBattle();
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
}

TEST_F(HudFixture, TheTutorialHidesTheSpeedButtonAndRunsAtNormalSpeed) {
    PrefsMgr::SetBattleSpeed(2);
    StaticVariable::currentTutStep = TutorialStep::BattleLevel1;
    EnterBattle();
    EXPECT_FALSE(hud().btSpeed->node()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    game->root().gameEvents->onPauseGame.Raise();
    game->root().gameEvents->onResumeGame.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(PrefsMgr::BattleSpeed(), 2);
}

TEST_F(HudFixture, WithoutATutorialOverlayTheFirstCardStepDoesNotFreezeTheBattle) {
    LogLines log;
    game->root().popupMgr->uiPrefabs[UIName::UITutorial] = {nullptr, "UI/NoSuchOverlay"};
    StaticVariable::currentTutStep = TutorialStep::SpawnFirstCharacter;
    EnterBattle();
    game->Step(2);
    EXPECT_GT(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(log.Mentions("no tutorial overlay"));
    hud().FillEnergyBar(2);
    game->StepSeconds(1.05);
    EXPECT_EQ(hud().TotalEnergy(), 3);
    // The tutorial's own call still plays the first card at a full meter.
    hud().FillEnergyBar(10);
    hud().OnClickCard(CharacterID::BoxingChicken, 0, 0);
    EXPECT_TRUE(hud().cardsTeam[0]->isCooldowing);
}

TEST_F(HudFixture, TheAutoplayBotTapsTheDearestPlayableCard) {
    EnterBattle();
    hud().FillEnergyBar(5);
    // BoxingChicken 2, CaveMan2 3, BigFoot 4, CaveMan1 3: the 4 first.
    EXPECT_EQ(Morrowfen::AutoplayHud::ChooseCard(hud()), 2);
    hud().cardsTeam[2]->btCard->Press();
    // 1 left: nothing; then the earlier of the two 3s once the energy is back to 3.
    EXPECT_EQ(Morrowfen::AutoplayHud::ChooseCard(hud()), -1);
    hud().FillEnergyBar(3);
    EXPECT_EQ(Morrowfen::AutoplayHud::ChooseCard(hud()), 1);

    auto* bot = hud().node()->AddComponent<Morrowfen::AutoplayHud>();
    const size_t before = Allies();
    game->StepSeconds(10.0);
    EXPECT_GE(bot->taps, 4);
    EXPECT_GE(Allies() + 0, before + 1);
}
