// Automatic layout: a grid that places its active children in cells (cell size, spacing, padding,
// start corner and axis, alignment, a fixed column or row count), and a size fitter that sizes an
// element to what its layout content prefers (a scroll view's content growing with its grid).
// The layout pass of the Layout phase runs both; RebuildNow runs them at once.
#pragma once
#include <glm/vec2.hpp>

#include "engine/render/TextLayout.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class GridLayoutGroup : public Component, public ILayoutElement {
public:
    ENGINE_COMPONENT(GridLayoutGroup)
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    RectOffset padding;
    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f, 0.f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Places the children now.
    void SetLayout();
    float preferredWidth() const override;
    float preferredHeight() const override;
    int activeChildCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void CellCounts(int n, int& x, int& y) const;
};

class ContentSizeFitter : public Component {
public:
    ENGINE_COMPONENT(ContentSizeFitter)
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
