// The home screen: the header follows the profile as it changes, and the play button opens the
// team screen for the next campaign level as the map's level click does.
#include "TeamFixture.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/UIHome.h"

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

TEST_F(HomeTest, PlayOpensTheTeamScreenForTheNextLevelCappedAtTheLast) {
    // The Play button stands in for the campaign map only where there is no map.
    if (root().campainMap) root().campainMap->SetActive(false);
    root().campainMap = nullptr;
    const int last = data().MaxLevelCampain() - 1;
    struct Case {
        int beaten, opens;
    };
    for (const Case c : {Case{0, 0}, Case{5, 5}, Case{12, 12}, Case{last + 1, last}}) {
        SCOPED_TRACE("levels beaten " + std::to_string(c.beaten));
        PrefsMgr::SetLevelCampain(c.beaten);
        root().sceneMgr->LoadSceneHome();  // the label is written as the home is shown
        UIHome* home = Home();
        EXPECT_EQ(home->txtPlay->text(), "Play level " + std::to_string(c.opens + 1));

        home->btPlay->Press();
        game->Step();
        ASSERT_TRUE(popups().CheckPopupActive(UIName::UIEnterBattle));
        UIEnterBattle* team = root().uiMgr->uiEnterBattle;
        EXPECT_EQ(StaticVariable::currentLevelCampain, c.opens);
        EXPECT_EQ(StaticVariable::battleMode, BattleType::Campain);
        EXPECT_EQ(root().gameplayMgr->teamOpponent, data().GetTeamLevelCampain(c.opens));
        EXPECT_EQ(Shown(team->bt_exchangeopponent->node()), c.opens >= StaticVariable::MaxLevelCampainFixed);
        team->Close();
        game->Step();
    }
}

}  // namespace
