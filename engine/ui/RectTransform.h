// The layout box of a UI element: anchors (fractions of the parent box), pivot, anchored position,
// size delta and the edge offsets they imply. The anchored position is the node's local position
// measured from the anchor reference point in the parent box, so moving the node moves it too.
// Changing a box (size, anchors, pivot) keeps the anchored positions of it and its descendants and
// re-places their nodes at once.
#pragma once
#include "engine/ui/UiKinds.h"
#include "engine/scene/Node.h"
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    ENGINE_COMPONENT(RectTransform)
    RectTransform() {
        SetKindTag(kUiRect);
        BoxesChanged();
    }
    RectTransform(const RectTransform& o)
        : Component(o), anchorMin_(o.anchorMin_), anchorMax_(o.anchorMax_), pivot_(o.pivot_), sizeDelta_(o.sizeDelta_) {
        BoxesChanged();
    }
    ~RectTransform() override;
    // The node's rect transform, found by its kind tag (this runs for every element and every
    // ancestor each frame: no dynamic_cast); null when it has none.
    static RectTransform* Of(const Node* n) {
        if (n)
            for (const auto& c : n->components())
                if (c->kindTag() == kUiRect) return static_cast<RectTransform*>(c.get());
        return nullptr;
    }
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    glm::vec3 anchoredPosition3D() const;
    glm::vec2 offsetMin() const;  // lower-left edge offset from its anchor
    glm::vec2 offsetMax() const;  // upper-right edge offset from its anchor

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);  // keeps the anchored position (the box moves around the pivot)
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPosition3D(glm::vec3 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Size along one axis whatever the anchors are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent: anchors 0..1, zero offsets.
    void Stretch();

    // The box in the node's local space (relative to the pivot).
    Rect rect() const;
    // The box it takes in a parent box of `parentSize` (a template's layout before it is placed).
    Rect RectIn(glm::vec2 parentSize) const;
    // The box of the parent (the canvas size at the root); zero when there is none.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Whether a screen/world point (UI world space is screen pixels) falls in the box.
    bool ContainsWorldPoint(glm::vec2 world) const;
    glm::vec2 WorldToLocal(glm::vec2 world) const;

    // The anchor reference point in the parent's local space.
    glm::vec2 AnchorReference() const;

    // Runs `change` (which alters boxes) keeping the anchored positions of this element and every
    // element below it; Canvas uses it when the screen changes.
    template <class F>
    void KeepingPositions(F&& change) {
        auto saved = Snapshot();
        change();
        Restore(saved);
    }

private:
    struct Saved {
        RectTransform* rt;
        glm::vec2 anchored;
    };
    std::vector<Saved> Snapshot();
    static void Restore(const std::vector<Saved>& saved);

    // A box (anchors, pivot, size) changed somewhere, or a rect transform came or went: every
    // cached box is stale.
    static void BoxesChanged() { ++boxesVersion_; }
    static inline uint64_t boxesVersion_ = 1;

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.f};
    mutable Rect cachedRect_;
    mutable uint64_t cachedBoxes_ = 0, cachedTree_ = 0;
};

}  // namespace engine
