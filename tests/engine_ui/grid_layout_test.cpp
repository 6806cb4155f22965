// The grid places active children in cells from its start corner along its start axis, aligned in
// its box, and reports the size it needs (a scroll view's content grows with it).
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {

class GridLayoutTest : public UiFixture {
protected:
    // A 500 x 400 grid (pivot top-left) with n 10 x 10 children.
    GridLayoutGroup* Grid(int n) {
        Node* canvas = MakeCanvas();
        auto* rt = Box(canvas, "grid", {0, 0}, {500, 400}, {.5f, .5f}, {.5f, .5f}, {0, 1});
        auto* g = rt->node()->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 50};
        g->spacing = {10, 20};
        g->padding = {5, 0, 7, 0};
        for (int i = 0; i < n; ++i) kids.push_back(Box(rt->node(), "c" + std::to_string(i), {0, 0}, {10, 10}));
        return g;
    }
    // Top-left corner of a child relative to the grid's top-left (y down, as cells count).
    glm::vec2 Cell(int i) const {
        const RectTransform* rt = kids[i];
        glm::vec3 c[4];
        rt->GetWorldCorners(c);
        glm::vec3 g[4];
        rt->parentRectTransform()->GetWorldCorners(g);
        return {c[1].x - g[1].x, g[1].y - c[1].y};
    }
    std::vector<RectTransform*> kids;
};

TEST_F(GridLayoutTest, FixedColumnsFillRowsFromTheTopLeft) {
    auto* g = Grid(5);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->SetLayout();
    const glm::vec2 want[5] = {{5, 7}, {115, 7}, {5, 77}, {115, 77}, {5, 147}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Cell(i).x, want[i].x, 1e-3f);
        EXPECT_NEAR(Cell(i).y, want[i].y, 1e-3f);
        EXPECT_EQ(kids[i]->rect().size(), glm::vec2(100, 50)) << "children take the cell size";
    }
    EXPECT_FLOAT_EQ(g->preferredHeight(), 7 + 3 * 50 + 2 * 20);
    EXPECT_FLOAT_EQ(g->preferredWidth(), 5 + 2 * 100 + 10);
}

TEST_F(GridLayoutTest, StartCornerAxisAlignmentAndInactiveChildren) {
    auto* g = Grid(4);
    g->padding = {};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    g->startAxis = GridLayoutGroup::Axis::Vertical;
    kids[1]->node()->SetActive(false);  // skipped: the others close up
    g->SetLayout();
    // Three children, two columns, two rows; vertical from the lower right: 0 -> (1,1), 2 -> (1,0), 3 -> (0,1).
    EXPECT_EQ(Cell(0), glm::vec2(110, 70));
    EXPECT_EQ(Cell(2), glm::vec2(110, 0));
    EXPECT_EQ(Cell(3), glm::vec2(0, 70));

    g->startCorner = GridLayoutGroup::Corner::UpperLeft;
    g->startAxis = GridLayoutGroup::Axis::Horizontal;
    g->childAlignment = TextAnchor::MiddleCenter;
    g->SetLayout();
    // Cells need 210 x 120 of 500 x 400: centred, they start at (145, 140).
    EXPECT_EQ(Cell(0), glm::vec2(145, 140));
    EXPECT_EQ(Cell(3), glm::vec2(145, 210));
}

TEST_F(GridLayoutTest, FlexibleColumnsFollowTheWidthAndTheLayoutPassRunsEachFrame) {
    auto* g = Grid(7);
    g->padding = {};
    h.Step();
    // floor((500 + 10) / 110) = 4 columns.
    EXPECT_EQ(Cell(4), glm::vec2(0, 70));
    EXPECT_EQ(Cell(3), glm::vec2(330, 0));
    kids[0]->parentRectTransform()->SetSizeDelta({250, 400});
    h.Step();
    EXPECT_EQ(Cell(2), glm::vec2(0, 70)) << "two columns once narrower";
    auto* fitter = g->node()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    h.Step();
    EXPECT_FLOAT_EQ(kids[0]->parentRectTransform()->rect().height, 4 * 50 + 3 * 20);
}

}  // namespace
