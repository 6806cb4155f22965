// The home screen's tabs: what each tab shows, a repeated tap, a forced replay, the tutorial steps
// that freeze the tabs, indices without a button, every showing opening on the map, and the
// tutorial pointing at the cards tab.
#include "HomeFixture.h"
#include "ui/home/UITabSetting.h"

namespace {

using namespace home_test;

class HomeTabsTest : public HomeFixture {};

// The rows run on one screen without a reset, so each also checks that the tab before it was taken
// down. Going from 1 to 2, for example, must leave the list of shown screens empty, and going from
// 4 to 1 must swap settings for cards.
TEST_F(HomeTabsTest, EachTabShowsItsScreenAndOnlyTheMapTabTheMap) {
    struct Case {
        int tab;
        std::vector<UIName> shown;
    };
    const Case cases[] = {{0, {UIName::UIShop}},    {1, {UIName::UITabCard}}, {2, {}},
                          {3, {UIName::UIArena}},   {4, {UIName::UISetting}}, {1, {UIName::UITabCard}},
                          {2, {}},                  {0, {UIName::UIShop}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        Click(c.tab);
        EXPECT_EQ(home().lastIndexTab, c.tab);
        EXPECT_EQ(TabScreensShown(), c.shown);
        EXPECT_EQ(map()->activeSelf(), c.tab == UIHome::kTabMap);
        EXPECT_EQ(TabStates(), Selected(c.tab));
    }
}

// The baseline show count and play time are taken after the first tap, so that only the second tap
// can alter them.
TEST_F(HomeTabsTest, TappingTheSelectedTabAgainChangesNothing) {
    Click(4);
    auto* settings = popups().ShownInstance(UIName::UISetting)->GetComponent<UITabSetting>();
    const uint64_t shows = settings->showCount();
    // The Show animation has to be past zero first, otherwise a restart could not be told from no
    // change.
    game->StepSeconds(0.1);
    const float played = Tab(4)->normalizedTime(0);
    ASSERT_GT(played, 0.f);

    Click(4);
    EXPECT_EQ(settings->showCount(), shows) << "the screen is neither hidden nor shown again";
    // Click steps a frame, so the time may move on between the two readings; a restart would drop
    // it back towards zero.
    EXPECT_GE(Tab(4)->normalizedTime(0), played) << "the Show look is not restarted";
    EXPECT_EQ(TabStates(), Selected(4));
    EXPECT_EQ(Instances<UITabSetting>(), 1);
}

TEST_F(HomeTabsTest, AForcedSelectionReplaysShowAndReappliesTheContentWithoutStackingAScreen) {
    Click(4);
    Click(1);  // the cards tab's button now plays Hide from its start
    game->StepSeconds(0.5);
    // No frame runs between this call and the checks below, so they read the times the call itself
    // set: 0 for button 4 in Show and 1 for the other four in Hide, including button 1, which was
    // the selected one until now.
    home().OnClickTab(4, true);
    EXPECT_EQ(TabStates(), Selected(4));
    EXPECT_FLOAT_EQ(Tab(4)->normalizedTime(0), 0.f) << "Show starts again";
    for (int i : {0, 1, 2, 3}) EXPECT_FLOAT_EQ(Tab(i)->normalizedTime(0), 1.f) << "button " << i << " is at the end of Hide";

    // Forcing the tab that is up keeps its one screen.
    home().OnClickTab(4, true);
    game->Step();
    // TabScreensShown goes by name and cannot reveal a duplicate, so the active nodes in the tab
    // layer are counted instead.
    EXPECT_EQ(Instances<UITabSetting>(), 1);
    Click(2);
    EXPECT_EQ(TabScreensShown(), std::vector<UIName>{}) << "no second settings screen is left behind";
    EXPECT_TRUE(map()->activeSelf());
}

TEST_F(HomeTabsTest, TheTabsAreInertWhileTheTutorialTeachesTheTeamEditor) {
    // Starting on the cards tab makes both attempts below visible if they got through: the plain
    // tap would move to 3 and the forced call to 2.
    Click(1);
    for (TutorialStep step : {TutorialStep::DragCardToEmptySlot, TutorialStep::SwapCardInIeam, TutorialStep::NextTeam,
                              TutorialStep::PrevTeam}) {
        SCOPED_TRACE(std::string(EnumName(step)));
        // The step is static and outlives the screen; the fixture's TearDown puts it back to None
        // for the next test.
        StaticVariable::currentTutStep = step;
        Click(3);
        home().OnClickTab(2, true);
        game->Step();
        EXPECT_EQ(home().lastIndexTab, 1);
        EXPECT_EQ(TabScreensShown(), std::vector<UIName>{UIName::UITabCard});
        EXPECT_EQ(TabStates(), Selected(1));
    }
    // The steps around them leave the tabs alive: the tutorial itself selects the map next.
    StaticVariable::currentTutStep = TutorialStep::ClickTabCampain;
    // The same forced call that was ignored in the loop works here, so the freeze depends on the
    // current step alone and leaves nothing latched.
    home().OnClickTab(2, true);
    EXPECT_EQ(home().lastIndexTab, 2);
    EXPECT_TRUE(map()->activeSelf());
}

TEST_F(HomeTabsTest, AnIndexWithoutAButtonSelectsNothing) {
    Click(3);
    // The buttons are 0 to 4, so -1 and 5 are the nearest indices outside on either side. Tab 3 is
    // selected beforehand so that a fallback to the map, or to the first or last tab, would show
    // up.
    for (int index : {-1, 5, 6, 100, -100}) {
        for (bool forced : {false, true}) {
            SCOPED_TRACE("index " + std::to_string(index) + (forced ? " forced" : ""));
            home().OnClickTab(index, forced);
            game->Step();
            EXPECT_EQ(home().lastIndexTab, 3);
            EXPECT_EQ(TabStates(), Selected(3));
            EXPECT_EQ(TabScreensShown(), std::vector<UIName>{UIName::UIArena});
            EXPECT_FALSE(map()->activeSelf());
        }
    }
    EXPECT_EQ(home().TabButton(5), nullptr);
    EXPECT_EQ(home().TabButton(-1), nullptr);
}

TEST_F(HomeTabsTest, EveryShowingOfTheHomeOpensOnTheMapWithTheTabScreensHidden) {
    // The map tab is left out because the assertion that the map is hidden could not hold for it.
    // Each round begins on the map, where the round before ended.
    for (int tab : {0, 1, 3, 4}) {
        SCOPED_TRACE("left on tab " + std::to_string(tab));
        Click(tab);
        ASSERT_FALSE(map()->activeSelf());
        root().sceneMgr->LoadGameplay();
        game->Step();
        root().sceneMgr->LoadSceneHome();
        game->Step();
        EXPECT_EQ(home().lastIndexTab, UIHome::kTabMap);
        EXPECT_EQ(TabStates(), Selected(UIHome::kTabMap));
        EXPECT_TRUE(map()->activeSelf());
        EXPECT_EQ(TabScreensShown(), std::vector<UIName>{});
    }
}

TEST_F(HomeTabsTest, EnteringTheHomeWhileItIsUpKeepsItsOneFrame) {
    root().sceneMgr->LoadSceneHome();
    game->Step();
    // The home frame lives in the popup layer, not in the tab layer that Instances searches by
    // default.
    EXPECT_EQ(Instances<UIHome>(popups().trCanvasPopupHome), 1);
}

TEST_F(HomeTabsTest, WithoutAMapObjectTheMapTabStillSwitchesTheScreens) {
    root().campainMap = nullptr;
    // A tab screen is brought up first, so that selecting the map has something to hide even with
    // no map node to show.
    Click(4);
    Click(2);
    EXPECT_EQ(home().lastIndexTab, UIHome::kTabMap);
    EXPECT_EQ(TabScreensShown(), std::vector<UIName>{});
}

TEST_F(HomeTabsTest, OnTheCardsStepTheTutorialPointsAtTheCardsTabAfterATenthOfASecond) {
    // The step must be set before the home is shown, because the showing is what starts the
    // tutorial. Hiding the home first makes the load below a new showing.
    StaticVariable::currentTutStep = TutorialStep::ClickTabCard;
    popups().HidePopUp(UIName::UIHome);
    root().sceneMgr->LoadSceneHome();
    EXPECT_TRUE(popups().CheckPopupActive(UIName::UITutorial));
    // The two waits fall on either side of the tenth of a second: nothing is recorded at 0.05 s,
    // and one entry is there by 0.15 s.
    game->StepSeconds(0.05);
    EXPECT_TRUE(TutorialProbe::pointedAt.empty());
    game->StepSeconds(0.1);
    ASSERT_EQ(TutorialProbe::pointedAt.size(), 1u);
    EXPECT_EQ(TutorialProbe::pointedAt[0], home().TabButton(UIHome::kTabCards));

    // The tutorial's own call points at any tab, and at nothing for an index without a button.
    TutorialProbe probe;
    // The recording list is static, so this local probe writes to the same one as the overlay. Of
    // the three calls only this one adds an entry, which brings the size from one to two; index 7
    // has no button and the last call has no overlay.
    home().ShowTutClickTab(&probe, 3);
    home().ShowTutClickTab(&probe, 7);
    home().ShowTutClickTab(nullptr, 3);
    ASSERT_EQ(TutorialProbe::pointedAt.size(), 2u);
    EXPECT_EQ(TutorialProbe::pointedAt[1], home().TabButton(3));
}

TEST_F(HomeTabsTest, ATapOnATabButtonSelectsIt) {
    engine::ScriptedInput input(game->world());
    // Click presses the button component directly, while this tap goes in by position, so it also
    // covers finding the button under that point.
    input.Tap(Centre(home().TabButton(4)));
    game->Step(3);
    EXPECT_EQ(home().lastIndexTab, 4);
    EXPECT_TRUE(popups().CheckPopupActive(UIName::UISetting));
}

}  // namespace
