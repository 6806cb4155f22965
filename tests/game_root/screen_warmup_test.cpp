// The screens shown as the loading cover lifts, and the battle HUD, are prepared under the cover: on
// a device that really rasterises, their first frames find their rasters and glyphs made.
#include <gtest/gtest.h>

#include "RasterCountingDevice.h"
#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/render/SpriteAtlas.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/PopupMgr.h"

using namespace TalvexFramework;

namespace {

// Steps until the cover lifts; returns the uploads made before that frame.
int StepUntilTheCoverLifts(GameHarness& game, const test_support::RasterCountingDevice& device) {
    int before = device.uploads();
    for (int frame = 0; frame < 600 && game.root().ReportLoadAsyncDone() != 0; ++frame) {
        before = device.uploads();
        game.Step();
    }
    return before;
}

TEST(ScreenWarmUp, TheFrameTheCoverLiftsOnFindsItsScreensPrepared) {
    // A returning player gets the home frame with the pack offer popping in; a first start gets the
    // team screen of the tutorial's battle with its pointer.
    for (const bool returning : {true, false}) {
        SCOPED_TRACE(returning ? "returning player" : "first start");
        test_support::RasterCountingScope scope;
        GameHarness::Options options;
        options.start = false;
        GameHarness game(options);
        if (returning) {
            PrefsMgr::SetIsFirstPlay(false);
            PrefsMgr::SetIsRunTutorial(false);
        }
        game.Start();
        const int beforeTheHome = StepUntilTheCoverLifts(game, scope.device);
        ASSERT_EQ(game.root().ReportLoadAsyncDone(), 0);
        ASSERT_GT(beforeTheHome, 0) << "the device rasterises";
        const UIName first = returning ? UIName::PopupPackOffer : UIName::UIEnterBattle;
        ASSERT_TRUE(game.root().popupMgr->CheckPopupActive(UIName::UIHome));
        EXPECT_TRUE(game.root().popupMgr->CheckPopupActive(first));
        // What is left are the glyphs of the words and numbers the screens write as they show (a
        // pack's name, a price, "Team 1") at the sizes of their pop-ins' first frame, and the
        // tutorial ring's first step: two dozen at most, where this frame made 124 rasters and glyphs
        // (169 at the first start) before the screens were prepared.
        EXPECT_LE(scope.device.uploads() - beforeTheHome, 24) << "the frame the cover lifts on";
    }
}

TEST(ScreenWarmUp, TheHudOfALevelTenBattleShowsWithoutRasterising) {
    test_support::RasterCountingScope scope;
    GameHarness game;
    game.StepSeconds(GameConfig::DelayEnterGame + 0.5);
    ASSERT_EQ(game.root().ReportLoadAsyncDone(), 0);
    const int before = scope.device.uploads();
    const size_t pages = engine::SpriteAtlas::PageCount();

    GameMgr& root = game.root();
    StaticVariable::currentLevelCampain = 9;
    StaticVariable::battleMode = BattleType::Campain;
    root.gameplayMgr->teamOpponent = root.gameDataMgr->GetTeamLevelCampain(9);
    root.sceneMgr->LoadGameplay();
    game.Step();
    ASSERT_TRUE(root.popupMgr->CheckPopupActive(UIName::UIGameplay));
    EXPECT_EQ(scope.device.uploads(), before) << "the battle's first frame: no raster and no glyph";
    EXPECT_EQ(engine::SpriteAtlas::PageCount(), pages);
}

}  // namespace
