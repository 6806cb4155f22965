/*
 * Arranges the active children of a node in a grid, and fits an element's box to the size its
 * layout content prefers. Both components register with UiService while enabled, and their
 * SetLayout does the work. The grid gets column and row counts from its constraint or its own box,
 * works out the space they take, then writes anchors, size and anchored position to each child.
 * The fitter asks an ILayoutElement on its own node, such as the grid, for a preferred size and
 * writes it to that node's RectTransform.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {
// Child order becomes cell order. Inactive children and those without a RectTransform take no
// cell, and counting and placing both go through here so that they agree.
std::vector<RectTransform*> LayoutChildren(const Node* n) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < n->childCount(); ++i) {
        Node* c = n->GetChild(i);
        if (!c->activeSelf()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Places a child along one axis from the parent's top-left corner, as grids do.
void SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size) {
    rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    glm::vec2 sd = rt->sizeDelta();
    sd[axis] = size;
    rt->SetSizeDelta(sd);
    glm::vec2 ap = rt->anchoredPosition();
    // pos runs from the parent's left or top edge to the child's near edge, while the anchored
    // position locates the pivot with y pointing up. With pos 10, size 100 and pivot 0.5 this
    // gives x = 60 or y = -60.
    ap[axis] = axis == 0 ? pos + size * rt->pivot().x : -pos - size * (1.f - rt->pivot().y);
    rt->SetAnchoredPosition(ap);
}
}  // namespace

void GridLayoutGroup::OnEnable() { UiService::Of(World::Current()).Register(this); }
void GridLayoutGroup::OnDisable() {
    if (auto* s = World::Current().FindService<UiService>()) s->Unregister(this);
}

int GridLayoutGroup::activeChildCount() const { return static_cast<int>(LayoutChildren(node()).size()); }

void GridLayoutGroup::CellCounts(int n, int& cx, int& cy) const {
    const RectTransform* rt = node()->GetComponent<RectTransform>();
    const glm::vec2 size = rt ? rt->rect().size() : glm::vec2(0.f);
    if (constraint == Constraint::FixedColumnCount) {
        cx = std::max(1, constraintCount);
        // Rounds up so that a part-filled last row counts: 7 children in 3 columns make 3 rows.
        // The 0.001 keeps float error from adding a row to an exact division.
        cy = static_cast<int>(std::ceil(n / float(cx) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        cy = std::max(1, constraintCount);
        cx = static_cast<int>(std::ceil(n / float(cy) - 0.001f));
    } else {
        // The last column has no gap after it, so one spacing is added before dividing: width 320
        // without padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns. A box too
        // narrow for one cell still gets one column.
        cx = cellSize.x + spacing.x <= 0
                 ? 1
                 : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
        cy = cellSize.y + spacing.y <= 0
                 ? 1
                 : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                           (cellSize.y + spacing.y))));
    }
}

float GridLayoutGroup::preferredWidth() const {
    const int n = activeChildCount();
    int cols;
    if (constraint == Constraint::FixedColumnCount)
        cols = constraintCount;
    else if (constraint == Constraint::FixedRowCount)
        cols = static_cast<int>(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
    else
        cols = static_cast<int>(std::ceil(std::sqrt(float(n))));
    cols = std::max(cols, n > 0 ? 1 : 0);
    return padding.horizontal() + (cellSize.x + spacing.x) * cols - (cols > 0 ? spacing.x : 0.f);
}

float GridLayoutGroup::preferredHeight() const {
    const int n = activeChildCount();
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = static_cast<int>(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
    } else {
        int cx, cy;
        // Flexible rows follow from the box's current width, so that width must be set before the
        // height is asked for.
        CellCounts(n, cx, cy);
        rows = static_cast<int>(std::ceil(n / float(cx) - 0.001f));
    }
    rows = std::max(rows, n > 0 ? 1 : 0);
    return padding.vertical() + (cellSize.y + spacing.y) * rows - (rows > 0 ? spacing.y : 0.f);
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren(node());
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const RectTransform* self = node()->GetComponent<RectTransform>();
    const glm::vec2 size = self ? self->rect().size() : glm::vec2(0.f);
    int cx, cy;
    CellCounts(n, cx, cy);
    // Splits the corner's enum value into two flags, 1 for right and 1 for lower, so the order of
    // Corner's values matters here.
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cx;
        actualX = std::clamp(cx, 1, n);
        actualY = std::clamp(cy, 1, static_cast<int>(std::ceil(n / float(perMain))));
    } else {
        perMain = cy;
        actualY = std::clamp(cy, 1, n);
        actualX = std::clamp(cx, 1, static_cast<int>(std::ceil(n / float(perMain))));
    }
    const glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
    auto startOffset = [&](int axis) {
        const float req = required[axis] + (axis == 0 ? padding.horizontal() : padding.vertical());
        const float surplus = size[axis] - req;
        // Reads the anchor as a cell of a 3 by 3 table in row order: value 4 gives 0.5 on both
        // axes, which centres the grid. When the cells need more room than the box has, surplus is
        // negative and a centred grid overhangs both sides.
        const int a = static_cast<int>(childAlignment);
        const float along = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
        return (axis == 0 ? padding.left : padding.top) + surplus * along;
    };
    const glm::vec2 start(startOffset(0), startOffset(1));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // Fills the main axis first: with 3 columns, index 4 lands in column 1 of row 1.
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

void ContentSizeFitter::OnEnable() { UiService::Of(World::Current()).Register(this); }
void ContentSizeFitter::OnDisable() {
    if (auto* s = World::Current().FindService<UiService>()) s->Unregister(this);
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = node()->GetComponent<RectTransform>();
    if (!rt) return;
    const ILayoutElement* e = nullptr;
    // The first enabled layout element in component order decides the size; later ones are
    // ignored.
    for (auto& c : node()->components())
        if (auto* le = dynamic_cast<const ILayoutElement*>(c.get()); le && c->isActiveAndEnabled() && c.get() != this) {
            e = le;
            break;
        }
    if (!e) return;
    // Width goes first because a flexible grid's preferred height depends on the width just set.
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, e->preferredWidth());
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, e->preferredHeight());
}

}  // namespace engine
