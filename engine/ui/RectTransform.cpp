/*
 * Computes UI boxes from anchors, pivot and size delta, and converts between anchored positions
 * and node positions. A box depends on its parent's box, so rect() works up the tree and caches
 * the result against two version counters, one shared by all boxes and one for the tree. Setters
 * that alter a box record the anchored positions below it, change the fields, call BoxesChanged
 * and then put the positions back. BoxesChanged has to come before that last step, or the nodes
 * would be placed from stale boxes.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RectTransform* RectTransform::parentRectTransform() const {
    Node* p = node() ? node()->parent() : nullptr;
    return RectTransform::Of(p);
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    // Every element asks for its box, and each box needs its parent's, every frame: a box stays
    // valid until any box or the tree changes anywhere (both are rare next to the asking).
    if (cachedBoxes_ == boxesVersion_ && cachedTree_ == Node::HierarchyVersion()) return cachedRect_;
    cachedRect_ = RectIn(parentRect().size());
    cachedBoxes_ = boxesVersion_;
    cachedTree_ = Node::HierarchyVersion();
    return cachedRect_;
}

Rect RectTransform::RectIn(glm::vec2 parentSize) const {
    // The size delta adds to the span between the anchors: in a parent 200 wide, anchors 0 to 1
    // and a delta of -20 give 180, and pivot 0.5 puts the left edge at -90.
    const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Cached boxes below may have been computed from this one.
RectTransform::~RectTransform() { BoxesChanged(); }

glm::vec2 RectTransform::AnchorReference() const {
    const Rect pr = parentRect();
    // The reference lies between the anchors at the pivot's fraction. For a parent 200 wide with
    // pivot 0.5, anchors 0 to 1 and own pivot 0.25 give -100 + 0.25 * 200 = -50.
    return pr.min() + (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) * pr.size();
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(node()->localPosition()) - AnchorReference(); }

glm::vec3 RectTransform::anchoredPosition3D() const {
    const glm::vec2 a = anchoredPosition();
    return {a.x, a.y, node()->localPosition().z};
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.f) - pivot_); }

std::vector<RectTransform::Saved> RectTransform::Snapshot() {
    std::vector<Saved> out;
    // SetOffsetMin, SetOffsetMax and Stretch take entry 0 for this element, so the walk must visit
    // this node before those below it.
    node()->ForEachDescendant([&out](Node* n) {
        if (auto* rt = RectTransform::Of(n)) out.push_back({rt, rt->anchoredPosition()});
    });
    return out;
}

void RectTransform::Restore(const std::vector<Saved>& saved) {
    for (const auto& s : saved) s.rt->SetAnchoredPosition(s.anchored);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    const glm::vec2 p = AnchorReference() + v;
    const glm::vec3& cur = node()->localPosition();
    if (cur.x != p.x || cur.y != p.y) node()->SetLocalPosition({p.x, p.y, cur.z});
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
    const glm::vec2 p = AnchorReference() + glm::vec2(v);
    node()->SetLocalPosition({p.x, p.y, v.z});
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    KeepingPositions([&] {
        anchorMin_ = v;
        BoxesChanged();
    });
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    KeepingPositions([&] {
        anchorMax_ = v;
        BoxesChanged();
    });
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    KeepingPositions([&] {
        anchorMin_ = min;
        anchorMax_ = max;
        BoxesChanged();
    });
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    KeepingPositions([&] {
        pivot_ = v;
        BoxesChanged();
    });
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    KeepingPositions([&] {
        sizeDelta_ = v;
        BoxesChanged();
    });
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    auto saved = Snapshot();
    // Moves the lower-left edges and leaves the upper-right ones. With delta 100, pivot 0.5 and
    // position 0, going from -50 to -30 gives off = 20, delta 80 and position 10, so the far edge
    // stays at 10 + 40 = 50.
    const glm::vec2 off = v - (saved[0].anchored - sizeDelta_ * pivot_);
    sizeDelta_ -= off;
    BoxesChanged();
    saved[0].anchored += off * (glm::vec2(1.f) - pivot_);
    Restore(saved);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    auto saved = Snapshot();
    const glm::vec2 off = v - (saved[0].anchored + sizeDelta_ * (glm::vec2(1.f) - pivot_));
    sizeDelta_ += off;
    BoxesChanged();
    // Growing by off moves the pivot by its own fraction of off, which holds the lower-left edges
    // still.
    saved[0].anchored += off * pivot_;
    Restore(saved);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 sd = sizeDelta_;
    // Takes off what the anchors already span: size 150 in a parent 200 wide with anchors 0 to 1
    // stores -50.
    sd[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::Stretch() {
    auto saved = Snapshot();
    anchorMin_ = {0.f, 0.f};
    anchorMax_ = {1.f, 1.f};
    sizeDelta_ = {0.f, 0.f};
    BoxesChanged();
    // Only this element's position is reset; those below keep the anchored positions recorded
    // before the change.
    saved[0].anchored = {0.f, 0.f};
    Restore(saved);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = rect();
    const Node* n = node();
    out[0] = n->TransformPoint({r.xMin(), r.yMin(), 0.f});
    out[1] = n->TransformPoint({r.xMin(), r.yMax(), 0.f});
    out[2] = n->TransformPoint({r.xMax(), r.yMax(), 0.f});
    out[3] = n->TransformPoint({r.xMax(), r.yMin(), 0.f});
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 world) const {
    const Node* n = node();
    // The point takes the node's own world depth before it is brought into local space.
    return glm::vec2(n->InverseTransformPoint({world.x, world.y, n->position().z}));
}

bool RectTransform::ContainsWorldPoint(glm::vec2 world) const { return rect().Contains(WorldToLocal(world)); }

}  // namespace engine
