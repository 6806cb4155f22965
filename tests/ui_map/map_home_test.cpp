// The map as the player meets it: under the home screen's map tab, pointed at by the tutorial, and
// framed again when the window changes shape.
#include <string>

#include "MapFixture.h"
#include "engine/render/Screen.h"
#include "ui/framework/ITutorialFocus.h"

namespace {

using namespace map_test;

class MapHomeTest : public MapFixture {};

TEST_F(MapHomeTest, UnderTheHomeScreenATapOpensALevelAndADragBegunOnATabLeavesTheMap) {
    StartGame(1920, 1080, 7, true);
    ASSERT_TRUE(popups().CheckPopupActive(UIName::UIHome));
    ASSERT_TRUE(root().campainMap->activeInHierarchy()) << "the home screen opens on its map tab";

    PlayTap(ScreenOfLevel(3));
    ASSERT_TRUE(TeamScreenShown());
    EXPECT_EQ(StaticVariable::currentLevelCampain, 3);
    CloseTeamScreen();

    // Drags begun on the home frame, on a tab button or on the header and footer bars between
    // them, leave the map where it is.
    for (const char* part : {"tabMap", "header", "footer"}) {
        SCOPED_TRACE(part);
        engine::Node* start = popups().trCanvasPopupHome->FindTransformRecursive(part);
        ASSERT_NE(start, nullptr);
        // The footer's middle is a tab button: start near its left end, beside the buttons.
        glm::vec3 corners[4];
        start->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const glm::vec2 from = std::string(part) == "footer" ? glm::vec2(corners[0]) + glm::vec2(4.f, 8.f) : Centre(start);
        const float x = MapX();
        PlayDrag(from, from - glm::vec2(8.f * PixelsPerUnit(), 0.f), 10);
        EXPECT_FLOAT_EQ(MapX(), x);
        EXPECT_FALSE(TeamScreenShown());
    }
}

// Records where the tutorial was pointed.
struct FocusProbe : Morrowfen::ITutorialFocus {
    engine::Node* focus = nullptr;
    void ShowTut(engine::Node* f, engine::Node*) override { focus = f; }
};

TEST_F(MapHomeTest, TheTutorialIsPointedAtTheSecondButtonLevelOneOnTheFirstPage) {
    FocusProbe probe;
    map().ShowTutClickLevel(&probe, 1);
    ASSERT_EQ(probe.focus, map().buttonOrder.at(1));
    EXPECT_EQ(map().dictButtonLevel.at(probe.focus).level, 1);
}

TEST_F(MapHomeTest, AWindowThatChangesShapeMovesTheLastPageStopWithIt) {
    const float stop = map().minPosLastMark, width = map().worldScreenWidth;
    engine::Screen::SetRenderSize(1024, 768);
    game->Step();
    EXPECT_FLOAT_EQ(map().worldScreenWidth, 2.f * camera().orthographicSize * 1024.f / 768.f);
    EXPECT_LT(map().worldScreenWidth, width);
    // The stop keeps the first place after the last level the same way from the right edge.
    EXPECT_NEAR(map().minPosLastMark - stop, map().worldScreenWidth - width, 1e-3f);
}

}  // namespace
