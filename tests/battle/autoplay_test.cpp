// The autoplay player goes round the whole loop in the real game: the team screen, the fight
// button, the HUD's cards, a pause with Esc and Space, the result popup and its rewards, and home.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleAccess.h"
#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/platform/SettingsStore.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/AutoplayBattle.h"
#include "ui/framework/PopupMgr.h"

using namespace TalvexFramework;

TEST(Autoplay, PlaysALevelThroughTheScreensAndComesHome) {
    // A returning player: the first launch (with its tutorial) is behind them.
    engine::SettingsStore store;
    GameHarness::Options o;
    o.store = &store;
    { GameHarness first(o); first.StepSeconds(GameConfig::DelayEnterGame + 0.1); }
    GameHarness game(o);
    const int goldBefore = PrefsMgr::Gold();
    bool done = false, sawPause = false;
    size_t mostAllies = 0, mostEnemies = 0;
    for (int frame = 0; frame < 60 * 400 && !done; ++frame) {
        game.Step();
        done = Morrowfen::RunAutoplayBattle(&game.root(), 0);
        sawPause = sawPause || game.root().popupMgr->CheckPopupActive(UIName::PopupPause);
        if (auto* gm = Morrowfen::battle::Gameplay()) {
            mostAllies = std::max(mostAllies, gm->alliesAlive.size());
            mostEnemies = std::max(mostEnemies, gm->enemiesAlive.size());
        }
    }
    ASSERT_TRUE(done);
    EXPECT_FALSE(Morrowfen::AutoplayFailed()) << Morrowfen::AutoplaySummary();
    EXPECT_NE(Morrowfen::AutoplaySummary().find("victory"), std::string::npos) << Morrowfen::AutoplaySummary();
    EXPECT_TRUE(sawPause);
    EXPECT_GT(mostAllies, 0u);
    EXPECT_GT(mostEnemies, 0u);
    // Home again, with the level's rewards in the profile and the next level open.
    EXPECT_FALSE(StaticVariable::isInBattle);
    EXPECT_TRUE(game.root().popupMgr->CheckPopupActive(UIName::UIHome));
    EXPECT_GT(PrefsMgr::Gold(), goldBefore);
    EXPECT_GE(PrefsMgr::LevelCampain(), 1);
}
