// The scene flow: the home and battle states, the camera framing for the screen's shape, the
// loading cover with its progress bar and frame, and the pack offer kept above the home frame.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "battle/GamePlayMgr.h"
#include "core/FirstScreen.h"
#include "core/HomeMgr.h"
#include "core/LoadingMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace {

using namespace ui_test;

// Checks what the root looks like after each change of scene state: which layers and objects are
// active, how the camera frames the lane, and what covers the screen. The fixture does not start a
// game by itself, because one test has to watch the loading phase and another needs two launches
// in a row. The framing formulas are static functions, so their test runs without a root.
class SceneFlowTest : public UiFixture {};

TEST_F(SceneFlowTest, HomeTwiceRaisesTheExitTwiceAndLeavesTheSameState) {
    StartGame();
    GameMgr& root = game->root();
    int exits = 0;
    auto token = root.gameEvents->onExitGameplay.Subscribe([&] { ++exits; });
    // The second pass starts from the home state itself, so the exit event must be raised even
    // with no battle to leave.
    for (int i = 0; i < 2; ++i) {
        root.sceneMgr->LoadSceneHome();
        EXPECT_EQ(exits, i + 1);
        EXPECT_FALSE(StaticVariable::isInBattle);
        EXPECT_FLOAT_EQ(root.mainCamera->orthographicSize, 9.f);
        EXPECT_EQ(root.mainCamera->node()->position(), GameConfig::CamPosHome);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_TRUE(root.popupMgr->trCanvasHome->activeSelf());
        EXPECT_TRUE(root.popupMgr->trCanvasPopupHome->activeSelf());
        EXPECT_FALSE(root.popupMgr->trCanvasGameplay->activeSelf());
        EXPECT_FALSE(root.popupMgr->trCanvasPopupGameplay->activeSelf());
        EXPECT_TRUE(root.popupMgr->trCanvasPopupGeneral->activeSelf());
        EXPECT_TRUE(root.homeMgr->node()->activeSelf());
        EXPECT_FALSE(root.gameplayMgr->node()->activeSelf());
        EXPECT_TRUE(root.popupMgr->CheckPopupActive(UIName::UIHome));
    }
    EXPECT_NE(root.homeMgr->trContainCharacterUI, nullptr);
    EXPECT_NE(root.homeMgr->trContainPlayerCharacter, nullptr);
}

TEST_F(SceneFlowTest, TheBattleStateSwapsLayersAndObjectsAndFramesTheLane) {
    StartGame();
    GameMgr& root = game->root();
    root.gameplayMgr->teamOpponent = root.gameDataMgr->GetTeamLevelCampain(0);
    root.sceneMgr->LoadGameplay();
    EXPECT_TRUE(StaticVariable::isInBattle);
    EXPECT_FALSE(root.popupMgr->trCanvasHome->activeSelf());
    EXPECT_TRUE(root.popupMgr->trCanvasGameplay->activeSelf());
    EXPECT_FALSE(root.popupMgr->CheckPopupActive(UIName::UIHome));
    EXPECT_FALSE(root.homeMgr->node()->activeSelf());
    EXPECT_TRUE(root.gameplayMgr->node()->activeSelf());
    EXPECT_EQ(root.mainCamera->node()->position(), GameConfig::CamPosGameplay);
    // About 24.8 world units across whatever the shape: 1080 x 608 pixels here.
    EXPECT_NEAR(root.mainCamera->orthographicSize, 12.400001f * 608.f / 1080.f, 1e-3);

    // The window changes shape mid-battle: the lane is reframed on the next frame.
    engine::Screen::SetRenderSize(1024, 768);
    game->Step();
    // 12.4 x 768 / 1024 gives 9.3, half the visible height; the width across stays about 24.8
    // units.
    EXPECT_NEAR(root.mainCamera->orthographicSize, 12.400001f * 768.f / 1024.f, 1e-3);
    EXPECT_NEAR(StaticVariable::screenWidth / StaticVariable::screenHeight, 1024.f / 768.f, 1e-4);
    // The render size is static state that outlives this root, so it is put back for the tests
    // that follow.
    engine::Screen::Reset();
}

TEST(SceneFlowFraming, OrthographicSizeAndFrameScaleFollowTheScreensShape) {
    struct Case {
        // Screen size in pixels, then the expected half height of the camera's view and the
        // expected frame scale.
        float w, h, ortho, frame;
    };
    const Case cases[] = {
        {1920, 1080, 6.975f, 0.8f},  // 16:9 landscape: 0.933 clamped to 0.8
        {1024, 768, 9.3f, 0.7f},     // 4:3
        {1080, 1920, 22.044f, 0.7f},  // portrait
        {1080, 2400, 27.556f, 0.7f},
    };
    for (const Case& c : cases) {
        // The expected sizes are rounded to three decimals: 12.4 x 1920 / 1080 is 22.0444, listed
        // as 22.044, hence the looser tolerance.
        EXPECT_NEAR(SceneMgr::GameplayOrthographicSize(c.w, c.h), c.ortho, 2e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(FirstScreen::FrameScale(c.w, c.h), c.frame, 1e-5) << c.w << "x" << c.h;
    }
}

TEST_F(SceneFlowTest, TheLoadingCoverShowsProgressAndGoesWhenLoadingEnds) {
    int in = 0, out = 0;
    // Set before the root is built, since the cover goes up during construction and the first
    // count is checked without a frame step.
    LoadingMgr::actionInScene = [&] { ++in; };
    LoadingMgr::actionOutScene = [&] { ++out; };
    GameHarness::Options o;
    // Built directly because StartGame would step past the loading phase and the cover would be
    // gone.
    game = std::make_unique<GameHarness>(o);
    PopupMgr& p = popups();
    ASSERT_NE(p.ObjectLoading, nullptr);
    EXPECT_TRUE(p.ObjectLoading->activeInHierarchy());
    EXPECT_EQ(in, 1);
    auto* bar = p.ObjectLoading->FindTransformRecursive("imgFill")->GetComponent<engine::Image>();
    game->StepSeconds(1.0);
    const float early = bar->fillAmount();
    game->StepSeconds(1.0);
    EXPECT_GT(early, 0.2f);
    EXPECT_GT(bar->fillAmount(), early);
    EXPECT_LT(bar->fillAmount(), 1.f);
    EXPECT_EQ(out, 0);
    // 2.6 s in total, by which time loading has ended.
    game->StepSeconds(0.6);
    EXPECT_FALSE(p.ObjectLoading->activeInHierarchy());
    EXPECT_EQ(out, 1);
    EXPECT_EQ(LoadingMgr::targetSceneName, "Home");
    // The callbacks are static and hold references to this test's local counters, so they must be
    // cleared before those go out of scope.
    LoadingMgr::actionInScene = nullptr;
    LoadingMgr::actionOutScene = nullptr;
}

TEST_F(SceneFlowTest, OnLaterLaunchesThePackOfferStaysAboveTheHomeFrame) {
    engine::SettingsStore store;  // in memory, shared by both launches
    GameHarness::Options o;
    o.store = &store;
    StartGame(o);  // first launch: no offer
    EXPECT_FALSE(popups().CheckPopupActive(UIName::PopupPackOffer));
    // Ends the first launch before the second root is built, so two roots never share the store at
    // once.
    game.reset();
    StartGame(o);  // second launch on the same profile
    ASSERT_TRUE(popups().CheckPopupActive(UIName::PopupPackOffer));
    engine::Node* layer = popups().trCanvasPopupHome;
    engine::Node* top = layer->GetChild(layer->childCount() - 1);
    // rfind from position 0 tests for a prefix, which lets the instance's name carry a suffix.
    EXPECT_EQ(top->name().rfind("PopupPackOffer", 0), 0u) << top->name();
    // The store is a local that dies at the end of this body, earlier than TearDown would release
    // the root.
    game.reset();  // before the store it writes to
}

}  // namespace
