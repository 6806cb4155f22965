// What the map's buttons show: labels, unlocked and beaten levels, the reward markers, the pages
// of a long campaign, the relabel after a battle, and the layouts refused at load.
#include <string>

#include "MapFixture.h"
#include "assets/AssetLoaders.h"
#include "engine/render/AssetError.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"

namespace {

using namespace map_test;

// Reads the map's button nodes directly: once MarkMap has chosen a page, a button's level is its
// place plus the page times maxLevel1Group, and the active flags of its child nodes say what the
// player sees. The first test shows that the fixture's own run starts at progress 7 on page 0.
// Later tests change the page, the stored progress or the whole run and read the same flags again,
// while the last one builds faulty layouts itself.
class MapLevelsTest : public MapFixture {};

// Joins the names of the markers that are on, so one comparison also catches two at once: gold and
// gem together would read "goldgem", which no test expects.
std::string MarkerOf(const ModelLevelButton& b) {
    std::string shown;
    if (b.rewardGoldChest->activeSelf()) shown += "gold";
    if (b.rewardRareChest->activeSelf()) shown += "rare";
    if (b.rewardGem->activeSelf()) shown += "gem";
    return shown;
}

TEST_F(MapLevelsTest, ProgressSevenUnlocksLevelsZeroToSevenAndMarksOnlyTheLevelsStillToBeat) {
    ASSERT_EQ(map().MarkMap(), 0);
    struct Case {
        int level;
        const char* label;
        bool unlocked;
        const char* marker;
    };
    // Level 5 expects no marker because it is below progress 7, while 10, 15 and 20 are still to
    // beat and show theirs.
    const Case cases[] = {
        {0, "Start", true, ""}, {1, "1", true, ""},   {5, "5", true, ""},     {6, "6", true, ""},
        {7, "7", true, ""},     {8, "8", false, ""},  {10, "10", false, "rare"}, {11, "11", false, ""},
        {15, "15", false, "gem"}, {20, "20", false, "gold"}, {25, "25", false, "gem"}, {30, "30", false, "rare"},
        {40, "40", false, "gold"}, {100, "100", false, "gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ModelLevelButton& b = Button(c.level);
        EXPECT_EQ(b.txtLevel->text(), c.label);
        EXPECT_EQ(b.goActive->activeSelf(), c.unlocked);
        EXPECT_EQ(b.goLock->activeSelf(), !c.unlocked);
        EXPECT_EQ(MarkerOf(b), c.marker);
        EXPECT_EQ(b.goDone->activeSelf(), c.level < 7);
        EXPECT_EQ(b.goCurrent->activeSelf(), c.level == 7);
    }
}

TEST_F(MapLevelsTest, TheNextLevelToPlayKeepsItsRewardMarker) {
    // Progress 10 makes a reward level the current one: its marker goes only once the level is
    // below the progress, as level 5 is here.
    StartGame(1920, 1080, 10);
    EXPECT_EQ(MarkerOf(Button(10)), "rare");
    EXPECT_TRUE(Button(10).goCurrent->activeSelf());
    EXPECT_EQ(MarkerOf(Button(5)), "");
}

TEST_F(MapLevelsTest, TheLastPageShowsTheLastLevelAndHidesEveryButtonAndIslandBeyondIt) {
    const int N = StaticVariable::maxLevelCampain;
    ASSERT_EQ(N, 401) << "the shipped campaign";
    const int G = map().maxLevel1Group;
    const int last = map().maxMarkChange - 1;
    map().MarkMap(last);
    ASSERT_NE(map().ButtonShowing(N - 1), nullptr);
    EXPECT_EQ(map().ButtonShowing(N - 1)->txtLevel->text(), std::to_string(N - 1));
    int shown = 0;
    for (size_t c = 0; c < map().buttonOrder.size(); ++c) {
        const ModelLevelButton& b = map().ButtonAt(c);
        EXPECT_EQ(b.level, static_cast<int>(c) + last * G);
        EXPECT_EQ(b.trContain->activeSelf(), b.level < N) << "level " << b.level;
        shown += b.trContain->activeSelf();
    }
    // The levels left for the last page run from last * G to N - 1. The count falls short if the
    // page has too few buttons to hold them all.
    EXPECT_EQ(shown, N - last * G);
    // Island j starts at level 5 * j + last * G and shows if that level exists: one starting at
    // 400 stays for a single level, one starting at 405 is hidden.
    for (size_t j = 0; j < map().isLandLevels.size(); ++j)
        EXPECT_EQ(map().isLandLevels[j]->activeSelf(), 5 * static_cast<int>(j) + last * G < N) << "island " << j;

    // Back on the first page everything shows again.
    map().MarkMap(0);
    for (size_t c = 0; c < map().buttonOrder.size(); ++c) EXPECT_TRUE(map().ButtonAt(c).trContain->activeSelf());
}

TEST_F(MapLevelsTest, ComingBackFromABattleShowsTheNewProgressAndAnimatesTheChange) {
    map().MarkMap(0);
    PrefsMgr::SetLevelCampain(8);  // level 7 just won, while the map was off for the battle
    // No frame runs and MarkMap is not called before the checks below, so switching the map on
    // must itself read the new progress.
    root().campainMap->SetActive(false);
    root().campainMap->SetActive(true);
    ModelLevelButton& won = Button(7);
    ModelLevelButton& next = Button(8);
    EXPECT_TRUE(next.goActive->activeSelf());
    EXPECT_TRUE(won.goDone->activeSelf());
    EXPECT_TRUE(next.goCurrent->activeSelf());
    // The newly unlocked face pops in; the beaten level's marker shrinks away.
    EXPECT_LT(next.goActive->localScale().x, 0.5f);
    EXPECT_TRUE(won.goCurrent->activeSelf());
    game->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(next.goActive->localScale().x, 1.f);
    EXPECT_FALSE(won.goCurrent->activeSelf());
    // The shrunk marker must get its full scale back once it is off, or it would be invisible the
    // next time this button is the current one.
    EXPECT_FLOAT_EQ(won.goCurrent->localScale().x, 1.f);
}

TEST_F(MapLevelsTest, ALayoutThatCannotBePagedIsRefusedAtLoadNamingThePart) {
    struct Case {
        const char* layout;
        const char* says;
    };
    const Case cases[] = {
        {"Test/MapPartWithoutButtons", "map part \"part1\" has no level buttons"},
        {"Test/MapPartsOfUnequalCounts", "map part \"part0\" has 2 level buttons, the last part 1"},
        {"Test/MapButtonWithoutLabel", "level button \"level0\" has no child \"txt_level\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Loading stays outside the try block: the refusal has to come from Instantiate, and an
        // error thrown here fails the test.
        const engine::Node* layout = AssetLoaders::LoadPrefab(c.layout);
        try {
            engine::World::Instantiate(*layout);
            ADD_FAILURE() << "the layout was accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // The message must also contain the controller's own layout path, although the layout
            // under test was loaded from another one.
            EXPECT_NE(std::string(e.what()).find(CampainMapController::kLayoutPath), std::string::npos) << e.what();
        }
    }
}

}  // namespace
