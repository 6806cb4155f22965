// Touches on the map: a tap opens the team screen of an unlocked level, a swipe never does, a
// touch that began on a screen element leaves the map alone, and a released swipe glides on.
#include <cmath>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "engine/render/TextMesh.h"

namespace {

using namespace map_test;

class MapTouchTest : public MapFixture {
protected:
    // Puts the level's button in the middle of the screen.
    void CentreOn(int level) {
        SetMapX(MapX() - Button(level).trContain->position().x);
        game->Step();
    }
    // Press at `at`, move through `path` (offsets in world units, one a frame), release at the last.
    void PlayTouch(glm::vec2 at, const std::vector<float>& path) {
        const float px = PixelsPerUnit();
        script->Press(at, 0, 0);
        int frame = 1;
        glm::vec2 last = at;
        for (float dx : path) {
            last = at + glm::vec2(dx * px, 0.f);
            script->Move(last, 0, frame++);
        }
        script->Release(last, 0, frame++);
        game->Step(frame + 2);
    }
};

TEST_F(MapTouchTest, ATapOpensTheTeamScreenOfAnUnlockedLevelOnly) {
    struct Case {
        int level;
        bool opens;
    };
    for (const Case c : {Case{0, true}, Case{3, true}, Case{7, true}, Case{8, false}, Case{12, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        CentreOn(c.level);
        StaticVariable::currentLevelCampain = -1;
        PlayTap(ScreenOfLevel(c.level));
        EXPECT_EQ(TeamScreenShown(), c.opens);
        EXPECT_EQ(StaticVariable::currentLevelCampain, c.opens ? c.level : -1);
        if (TeamScreenShown()) CloseTeamScreen();
    }
}

TEST_F(MapTouchTest, ATouchThatMovesFurtherThanTheSlopIsASwipeEvenWhenReleasedOnTheButton) {
    struct Case {
        const char* what;
        std::vector<float> path;  // world units from the press, a frame each
        bool opens;
    };
    const Case cases[] = {
        {"still", {}, true},
        {"a little", {0.1f, 0.2f}, true},
        {"past the slop", {0.2f, 0.4f, 0.5f}, false},
        {"past the slop and back", {0.2f, 0.5f, 0.2f, 0.f}, false},
        {"the other way", {-0.2f, -0.45f}, false},
    };
    CentreOn(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticVariable::currentLevelCampain = -1;
        PlayTouch(ScreenOfLevel(3), c.path);
        EXPECT_EQ(TeamScreenShown(), c.opens);
        EXPECT_EQ(StaticVariable::currentLevelCampain, c.opens ? 3 : -1);
        if (TeamScreenShown()) CloseTeamScreen();
        CentreOn(3);
    }
}

TEST_F(MapTouchTest, ATouchThatBeganOnAScreenElementNeitherScrollsNorOpens) {
    CentreOn(3);
    engine::Node* cover = CoverTheScreen();
    const float x = MapX();
    PlayDrag(ScreenOfLevel(3), ScreenOfLevel(3) - glm::vec2(6.f * PixelsPerUnit(), 0.f), 10);
    EXPECT_FLOAT_EQ(MapX(), x);
    PlayTap(ScreenOfLevel(3));
    EXPECT_FALSE(TeamScreenShown());

    // With the element gone the same touches reach the map.
    engine::World::Current().DestroyImmediate(cover);
    game->Step();
    PlayTap(ScreenOfLevel(3));
    EXPECT_TRUE(TeamScreenShown());
}

TEST_F(MapTouchTest, ACancelledSwipeLeavesNothingBehindForTheNextTouch) {
    CentreOn(3);
    const glm::vec2 at = ScreenOfLevel(3);
    script->Press(at, 0, 0);
    script->Move(at - glm::vec2(2.f * PixelsPerUnit(), 0.f), 0, 1);
    script->Cancel(0, 2);
    game->Step(4);
    // The next touch begins on a screen element: it must not drag the map from the old one.
    CoverTheScreen();
    const float x = MapX();
    PlayDrag(at, at - glm::vec2(4.f * PixelsPerUnit(), 0.f), 6);
    EXPECT_FLOAT_EQ(MapX(), x);
}

TEST_F(MapTouchTest, TheTapOpensTheLevelTheButtonWasGivenWhateverItsLabelReads) {
    CentreOn(5);
    Button(5).txtLevel->SetText("Boss");
    PlayTap(ScreenOfLevel(5));
    ASSERT_TRUE(TeamScreenShown());
    EXPECT_EQ(StaticVariable::currentLevelCampain, 5);
}

TEST_F(MapTouchTest, AReleasedSwipeGlidesLosingTwoPercentAFrameAndStopsBelowTheThreshold) {
    CentreOn(12);
    const glm::vec2 at = ScreenOfLevel(12);
    PlayTouch(at, {-0.5f, -1.f, -1.5f, -2.f});  // the last step: 0.5 world units a frame
    std::vector<float> xs{MapX()};
    for (int f = 0; f < 400 && map().isGliding(); ++f) {
        game->Step();
        xs.push_back(MapX());
    }
    ASSERT_FALSE(map().isGliding()) << "the glide never stopped";
    ASSERT_GT(xs.size(), 20u);
    for (size_t i = 2; i < xs.size(); ++i) {
        const float step = xs[i] - xs[i - 1], before = xs[i - 1] - xs[i - 2];
        EXPECT_LT(step, 0.f) << "frame " << i;
        EXPECT_NEAR(step / before, 0.98f, 1e-3f) << "frame " << i;
    }
    EXPECT_LT(std::abs(xs.back() - xs[xs.size() - 2]), CampainMapController::kInertiaStop);
    EXPECT_GE(std::abs(xs[xs.size() - 2] - xs[xs.size() - 3]), CampainMapController::kInertiaStop);
    const float rest = MapX();
    game->Step(10);
    EXPECT_FLOAT_EQ(MapX(), rest);
}

TEST_F(MapTouchTest, SwitchingTheMapOffStopsAGlideAndKeepsThePlace) {
    CentreOn(12);
    PlayTouch(ScreenOfLevel(12), {-0.5f, -1.f, -1.5f, -2.f});
    ASSERT_TRUE(map().isGliding());
    root().campainMap->SetActive(false);
    const float x = MapX();
    const int page = map().MarkMap();
    root().campainMap->SetActive(true);
    game->Step(10);
    EXPECT_FALSE(map().isGliding());
    EXPECT_FLOAT_EQ(MapX(), x);
    EXPECT_EQ(map().MarkMap(), page);
}

}  // namespace
