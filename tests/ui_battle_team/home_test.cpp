// The home screen: the header follows the profile as it changes, and a level of its campaign map
// opens the team screen for that level.
#include "TeamFixture.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/UIHome.h"
#include "ui/home/map/CampainMapController.h"

namespace {

using namespace team_test;

class HomeTest : public TeamFixture {
protected:
    UIHome* Home() {
        UIHome* home = root().uiMgr->uiHome;
        EXPECT_NE(home, nullptr) << "the home state shows the home screen";
        return home;
    }
};

TEST_F(HomeTest, TheHeaderFollowsGoldGemsAndExperienceAsTheyAreStored) {
    UIHome* home = Home();
    ASSERT_TRUE(Shown(home->node()));
    PrefsMgr::SetGold(4321);
    PrefsMgr::SetGem(17);
    EXPECT_EQ(home->txtGold->text(), "4321");
    EXPECT_EQ(home->txtGem->text(), "17");

    const auto& rows = data().dataCharacterMgr->dataUser;
    ASSERT_GE(rows.size(), 2u);
    PrefsMgr::SetExpPlayer(rows[0].xpNeeded);  // just into the second level
    EXPECT_EQ(home->txtLevelPlayer->text(), "2");
    // Past the end of the level table the header keeps what it shows.
    int total = 0;
    for (const auto& r : rows) total += r.xpNeeded;
    PrefsMgr::SetExpPlayer(total + 1);
    EXPECT_EQ(home->txtLevelPlayer->text(), "2");

    // Hidden, it still follows: the next showing is already right.
    root().sceneMgr->LoadGameplay();
    PrefsMgr::SetGold(5);
    EXPECT_EQ(home->txtGold->text(), "5");
}

TEST_F(HomeTest, AMapLevelOpensTheTeamScreenForThatLevel) {
    auto* map = root().campainMap->GetComponentInChildren<CampainMapController>(true);
    ASSERT_NE(map, nullptr);
    const int last = data().MaxLevelCampain() - 1;
    for (int level : {0, 5, 12, last}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        PrefsMgr::SetLevelCampain(level);
        map->ClickLevel(level);
        game->Step();
        ASSERT_TRUE(popups().CheckPopupActive(UIName::UIEnterBattle));
        UIEnterBattle* team = root().uiMgr->uiEnterBattle;
        EXPECT_EQ(StaticVariable::currentLevelCampain, level);
        EXPECT_EQ(StaticVariable::battleMode, BattleType::Campain);
        EXPECT_EQ(root().gameplayMgr->teamOpponent, data().GetTeamLevelCampain(level));
        EXPECT_EQ(Shown(team->bt_exchangeopponent->node()), level >= StaticVariable::MaxLevelCampainFixed);
        team->Close();
        game->Step();
    }
}

}  // namespace
