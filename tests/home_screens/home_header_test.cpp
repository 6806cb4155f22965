// The home header: experience within the level, the level and the bar from the total experience over
// a small level table, the "MAX" of the template past its end, and the counters following the
// profile at once, shown or hidden.
#include "HomeFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace home_test;

class HomeHeaderTest : public HomeFixture {
protected:
    void BeforeStart() override {
        PrefsMgr::SetGold(1234);
        PrefsMgr::SetGem(56);
        PrefsMgr::SetArenaScore(42);
        PrefsMgr::SetExpPlayer(130);
    }
};

TEST_F(HomeHeaderTest, TheFirstFrameShowsTheStoredProfile) {
    EXPECT_EQ(home().txtGold->text(), "1234");
    EXPECT_EQ(home().txtGem->text(), "56");
    EXPECT_EQ(home().txtArenaScore->text(), "42");
    EXPECT_EQ(home().txtExp->text(), "30/200");
    EXPECT_EQ(home().txtLevelPlayer->text(), "2");
}

TEST_F(HomeHeaderTest, ExperienceWalksTheLevelTable) {
    struct Case {
        int exp;
        const char* shown;
        const char* level;
        float fill;
    };
    // 600 is the end of the table and 601 beyond it: both keep the header of 250.
    const Case cases[] = {{0, "0/100", "1", 0.f},      {99, "99/100", "1", 0.99f},   {100, "0/200", "2", 0.f},
                          {250, "150/200", "2", 0.75f}, {600, "150/200", "2", 0.75f}, {601, "150/200", "2", 0.75f},
                          {599, "299/300", "3", 299.f / 300.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("experience " + std::to_string(c.exp));
        PrefsMgr::SetExpPlayer(c.exp);
        EXPECT_EQ(home().txtExp->text(), c.shown);
        EXPECT_EQ(home().txtLevelPlayer->text(), c.level);
        EXPECT_FLOAT_EQ(home().imgLevelProgress->fillAmount(), c.fill);
    }
}

class HomeHeaderPastTheTableTest : public HomeFixture {
protected:
    void BeforeStart() override { PrefsMgr::SetExpPlayer(600); }
};

TEST_F(HomeHeaderPastTheTableTest, APlayerPastTheTableSeesTheTemplatesMax) {
    EXPECT_EQ(home().txtExp->text(), "MAX");
    EXPECT_EQ(home().txtLevelPlayer->text(), "MAX");
    EXPECT_FLOAT_EQ(home().imgLevelProgress->fillAmount(), 1.f);
}

TEST_F(HomeHeaderTest, EveryProfileWriteUpdatesTheHeaderAtOnceEvenWhileItIsHidden) {
    root().sceneMgr->LoadGameplay();
    game->Step();
    ASSERT_FALSE(home().isShown());
    PrefsMgr::SetGold(5);
    PrefsMgr::SetGem(6);
    PrefsMgr::SetExpPlayer(350);
    PrefsMgr::SetArenaScore(7);
    EXPECT_EQ(home().txtGold->text(), "5");
    EXPECT_EQ(home().txtGem->text(), "6");
    EXPECT_EQ(home().txtExp->text(), "50/300");
    EXPECT_EQ(home().txtLevelPlayer->text(), "3");
    EXPECT_EQ(home().txtArenaScore->text(), "7");
    // A stored player level is written as the bare number.
    PrefsMgr::SetLevelPlayer(9);
    EXPECT_EQ(home().txtLevelPlayer->text(), "9");

    ReturnHome();
    EXPECT_EQ(home().txtGold->text(), "5");
}

TEST_F(HomeHeaderTest, TheArenaTabLeavesTheArenaScoreAlone) {
    Click(3);
    game->StepSeconds(1.0);
    EXPECT_EQ(PrefsMgr::ArenaScore(), 42);
    EXPECT_EQ(home().txtArenaScore->text(), "42");
}

}  // namespace
