// The bot plays a campaign battle in the running game: the root starts, the battle is entered,
// summons happen on both sides and a tower falls.
#include <gtest/gtest.h>

#include "battle/AutoplayBattle.h"
#include "battle/BattleAccess.h"
#include "battle/GamePlayMgr.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"

TEST(Autoplay, TheBotPlaysLevelOneInTheRealGameToTheEnd) {
    TalvexFramework::GameHarness game;
    bool done = false;
    size_t mostAllies = 0, mostEnemies = 0;
    for (int frame = 0; frame < 60 * 400 && !done; ++frame) {
        game.Step();
        done = Morrowfen::RunAutoplayBattle(&game.root(), 0);
        if (auto* gm = Morrowfen::battle::Gameplay()) {
            mostAllies = std::max(mostAllies, gm->alliesAlive.size());
            mostEnemies = std::max(mostEnemies, gm->enemiesAlive.size());
        }
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(TalvexFramework::StaticVariable::isEndGame);
    EXPECT_NE(Morrowfen::AutoplaySummary().find("autoplay: "), std::string::npos);
    EXPECT_EQ(Morrowfen::AutoplaySummary().find("undecided"), std::string::npos);
    EXPECT_GT(mostAllies, 0u);
    EXPECT_GT(mostEnemies, 0u);
}
