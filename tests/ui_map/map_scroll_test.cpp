// Scrolling the strip: the page jump keeps every level where the player sees it, the first and the
// last page hold the strip in, and the wheel of a mouse takes the player from the first level to
// the last one and back on a 16:9 and a 4:3 screen, the last button fully on screen.
#include <string>

#include "MapFixture.h"

namespace {

using namespace map_test;

// Drives the strip with scripted touches and wheel turns, then reads back its x, its page and the
// level under a screen point. A place on the campaign is the pair of page and x: x falls as the
// player moves forward, and a page change shifts x so that the picture stays still. The tests
// therefore choose the page first, then x, and let a frame run before they look. Distances are in
// world units and become pixels through PixelsPerUnit.
class MapScrollTest : public MapFixture {
protected:
    // The level whose button is nearest the middle of the screen.
    int LevelNearTheMiddle() {
        const float middle = engine::Screen::width() * 0.5f;
        int best = -1;
        float bestDistance = 1e9f;
        for (engine::Node* n : map().buttonOrder) {
            const ModelLevelButton& b = map().dictButtonLevel.at(n);
            // Nodes that are switched off do not count; if none is on, the result stays -1.
            if (!n->activeSelf()) continue;
            const float d = std::abs(ScreenOf(n->position()).x - middle);
            if (d < bestDistance) bestDistance = d, best = b.level;
        }
        return best;
    }
};

TEST_F(MapScrollTest, APageJumpKeepsTheSameLevelUnderTheFinger) {
    struct Case {
        const char* what;
        int page;
        bool atNextThreshold;  // else at the previous one
        float dragWorld;       // along x, positive to the right
        int pageAfter;
    };
    // Each drag starts 3 units short of a threshold and runs 8 units towards it, so it ends 5
    // units beyond. At 0.5 units a move, the threshold is reached around the sixth of the sixteen
    // moves, with the finger still down.
    const Case cases[] = {
        {"onto the next page", 0, true, -8.f, 1},
        {"onto the previous page", 2, false, 8.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map().MarkMap(c.page);
        SetMapX(c.atNextThreshold ? map().minMarkPos + 3.f : map().maxMarkPos - 3.f);
        game->Step();
        // The level is taken from what is on screen, so the test does not depend on how many
        // levels a page holds.
        const int level = LevelNearTheMiddle();
        const glm::vec2 from = ScreenOfLevel(level);
        const int steps = 16;
        script->Press(from, 0, 0);
        for (int k = 1; k <= steps; ++k) script->Move(from + glm::vec2(c.dragWorld * PixelsPerUnit() * k / steps, 0.f), 0, k);
        // This frame plays the press, scheduled for frame 0, so pass k of the loop below sees the
        // map just after move k.
        game->Step();
        for (int k = 1; k <= steps; ++k) {
            game->Step();
            const glm::vec2 finger = from + glm::vec2(c.dragWorld * PixelsPerUnit() * k / steps, 0.f);
            // Checked after every move, because a jump that shifted the strip by a wrong distance
            // could still end on the right page.
            ASSERT_EQ(LevelUnder(finger), level) << "after move " << k << ", page " << map().MarkMap();
        }
        EXPECT_EQ(map().MarkMap(), c.pageAfter);
        script->Release(from + glm::vec2(c.dragWorld * PixelsPerUnit(), 0.f), 0, 0);
        game->Step(3);
        // The release lands on the button that was pressed, since the strip followed the finger,
        // yet a touch that travelled 8 units must not count as a tap.
        EXPECT_FALSE(TeamScreenShown());
    }
}

TEST_F(MapScrollTest, TheFirstAndTheLastPageHoldTheStripIn) {
    struct Case {
        const char* what;
        int page;
        float startOffset;  // from the stop
        float dragWorld;
    };
    const int last = map().maxMarkChange - 1;
    // With a single page both cases below would test the same one.
    ASSERT_GT(last, 0);
    const Case cases[] = {
        {"first page, dragged right", 0, -1.f, 6.f},
        {"last page, dragged left", last, 1.f, -6.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map().MarkMap(c.page);
        // On the first page the drag would take x from -1 to 5, and on the last from 1 above the
        // stop to 5 below it, so both must be cut off at the stop.
        const float stop = c.page == 0 ? 0.f : map().minPosLastMark;
        SetMapX(stop + c.startOffset);
        game->Step();
        const glm::vec2 at(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.2f);
        PlayDrag(at, at + glm::vec2(c.dragWorld * PixelsPerUnit(), 0.f), 8, 120);
        EXPECT_FLOAT_EQ(MapX(), stop);
        EXPECT_EQ(map().MarkMap(), c.page);
    }
}

TEST_F(MapScrollTest, TheWheelReachesTheLastLevelFullyOnScreenAtSixteenNineAndFourThree) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{1920, 1080}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        StartGame(s.width, s.height, 0);
        const glm::vec2 middle(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
        // Forward until the strip stops.
        float before = MapX() + 1.f;
        int turns = 0;
        // The value before starts 1 away from x so that the first pass runs. The loop ends when a
        // turn leaves x unchanged on the last page; a strip stuck on an earlier page uses up the
        // 3000 turns and fails.
        for (; turns < 3000 && (MapX() != before || map().MarkMap() != map().maxMarkChange - 1); ++turns) {
            before = MapX();
            PlayWheel(-1.f, middle);
        }
        ASSERT_LT(turns, 3000) << "the strip never stopped";
        EXPECT_EQ(map().MarkMap(), map().maxMarkChange - 1);
        EXPECT_FLOAT_EQ(MapX(), map().minPosLastMark);

        const int lastLevel = StaticVariable::maxLevelCampain - 1;
        engine::Node* button = Button(lastLevel).trContain;
        // The world scale includes that of the parents, so the radius is in the same units as the
        // position: at scale 1 the box checked is 2.5 units wide.
        const float radius = 1.25f * button->lossyScale().x;  // the button's collider
        const glm::vec2 lo = ScreenOf(button->position() - glm::vec3(radius, radius, 0.f));
        const glm::vec2 hi = ScreenOf(button->position() + glm::vec3(radius, radius, 0.f));
        EXPECT_GE(lo.x, 0.f);
        EXPECT_GE(lo.y, 0.f);
        EXPECT_LE(hi.x, static_cast<float>(engine::Screen::width()));
        EXPECT_LE(hi.y, static_cast<float>(engine::Screen::height()));

        // And back to the start.
        for (turns = 0; turns < 3000 && !(map().MarkMap() == 0 && MapX() == 0.f); ++turns) PlayWheel(1.f, middle);
        // The loop compares x with 0 exactly, so the strip has to stop at 0 itself and not merely
        // near it.
        EXPECT_LT(turns, 3000) << "the first page was never reached again";
        EXPECT_EQ(LevelUnder(ScreenOfLevel(0)), 0);
    }
}

TEST_F(MapScrollTest, TheWheelAndATouchpadScrollTheMapExceptOverAScreenElement) {
    const glm::vec2 middle(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    // Starts away from the stop at 0, where a turn towards the first level could move nothing.
    SetMapX(-40.f);
    game->Step();
    struct Case {
        const char* what;
        float notches, sideways, moves;
    };
    const float step = CampainMapController::kWheelStep;
    // Turning down and sweeping right both lead forward, and the distance follows the size of the
    // turn, so half a notch moves half a step. The moves add up from case to case, so each is
    // measured from its own starting x.
    for (const Case c : {Case{"down", -1.f, 0.f, -step}, Case{"up, two notches", 2.f, 0.f, 2.f * step},
                         Case{"swept right", 0.f, 1.f, -step}, Case{"swept left", 0.f, -0.5f, 0.5f * step}}) {
        SCOPED_TRACE(c.what);
        const float x = MapX();
        PlayWheel(c.notches, middle, c.sideways);
        EXPECT_FLOAT_EQ(MapX(), x + c.moves);
    }
    CoverTheScreen();
    const float x = MapX();
    PlayWheel(-1.f, middle);
    EXPECT_FLOAT_EQ(MapX(), x);
}

}  // namespace
