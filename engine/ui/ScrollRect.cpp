/*
 * Turns drag and wheel input into anchored positions for the content, and keeps it moving between
 * events. UpdateBounds measures view and content in the view's local space, CalculateOffset gives
 * the shift that would close a gap at an edge, and SetContentAnchoredPosition applies the result
 * and notifies listeners. The cached bounds describe the content's current position, so they are
 * refreshed before offsets are computed. LateUpdate samples velocity during a drag and spends it
 * afterwards.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Critically damped spring towards a target (the elastic pull back inside the view).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would cross the target lands on it with zero velocity, so the content does not
    // swing to the other side.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : 0.f;
    }
    return out;
}
}  // namespace

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // Grows ever more slowly and stays below viewSize: with a view of 100, a pull of 100 gives (1
    // - 1/1.55) * 100, about 35.5. The sign of the pull is kept.
    return (1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

RectTransform* ScrollRect::ViewRect() const {
    return viewport ? viewport : node()->GetComponent<RectTransform>();
}

bool ScrollRect::Active() const { return isActiveAndEnabled() && content != nullptr && ViewRect() != nullptr; }

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    const Rect vr = view->rect();
    viewMin_ = vr.min();
    viewMax_ = vr.max();
    glm::vec3 c[4];
    // All four corners are converted because a rotated or scaled content needs its enclosing box
    // in view space.
    content->GetWorldCorners(c);
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (auto& p : c) {
        const glm::vec2 l = view->WorldToLocal(glm::vec2(p));
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const glm::vec2 viewSize = viewMax_ - viewMin_;
    glm::vec2 size = mx - mn, centre = (mn + mx) * 0.5f;
    const glm::vec2 pivot = content->pivot();
    for (int i = 0; i < 2; ++i) {
        const float excess = viewSize[i] - size[i];
        if (excess > 0.f) {
            // Widens the box away from the pivot. With a view of 0..100 and content at 40..100
            // with pivot 1, excess is 40, the centre goes from 70 to 50 and the box becomes
            // 0..100, so no gap is reported.
            centre[i] -= excess * (pivot[i] - 0.5f);
            size[i] = viewSize[i];
        }
    }
    contentMin_ = centre - size * 0.5f;
    contentMax_ = centre + size * 0.5f;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted) return offset;
    // `delta` is a move not yet made, relative to the cached bounds. With a view of 0..100 and
    // content of 0..300, a delta of 20 leaves a gap at the left and gives an offset of -20.
    glm::vec2 mn = contentMin_ + delta, mx = contentMax_ + delta;
    if (horizontal) {
        if (mn.x > viewMin_.x + 0.001f)
            offset.x = viewMin_.x - mn.x;
        else if (mx.x < viewMax_.x - 0.001f)
            offset.x = viewMax_.x - mx.x;
    }
    if (vertical) {
        if (mx.y < viewMax_.y - 0.001f)
            offset.y = viewMax_.y - mx.y;
        else if (mn.y > viewMin_.y + 0.001f)
            offset.y = viewMin_.y - mn.y;
    }
    return offset;
}

// Needs a non-null content. A disabled axis keeps its current coordinate, and listeners are called
// only on a real change, after the bounds have been refreshed.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
    const glm::vec2 cur = content->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        content->SetAnchoredPosition(p);
        UpdateBounds();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0.f, 0.f}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!Active()) return;
    UpdateBounds();
    // Pointer and content starts are stored as a pair: OnDrag works from their total difference,
    // so corrections at the edges do not accumulate over a drag.
    pointerStart_ = ViewRect()->WorldToLocal(e.position);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !Active()) return;
    UpdateBounds();
    const glm::vec2 cursor = ViewRect()->WorldToLocal(e.position);
    glm::vec2 position = contentStart_ + (cursor - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // First puts the content exactly on the edge, then the elastic case lets it out again by the
    // damped distance. Pulled 100 past the edge of a view of 100, offset is -100 and the content
    // ends about 35.5 past it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 view = viewMax_ - viewMin_;
        if (offset.x != 0.f) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0.f) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!Active()) return;
    UpdateBounds();
    glm::vec2 delta = e.delta;
    delta.y *= -1.f;
    if (vertical && !horizontal) {
        // A vertical-only view also obeys a mostly sideways scroll, taking the larger of the two
        // deltas.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected here; an elastic view may overshoot and is pulled back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0.f, 0.f};
    // Without this, the first drag frame after re-enabling would derive a velocity from a position
    // stored before the pause.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    UpdateBounds();
    const glm::vec2 offset = CalculateOffset({0.f, 0.f});
    if (!dragging_ && (offset != glm::vec2(0.f) || velocity_ != glm::vec2(0.f)) && dt > 0.f) {
        glm::vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            const bool on = axis == 0 ? horizontal : vertical;
            if (!on) {
                velocity_[axis] = 0.f;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float speed = velocity_[axis];
                // The spring runs even with inertia off, and takes over the current velocity so a
                // fling into the edge turns smoothly. Speeds under 1 are dropped so the movement
                // ends.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.f) speed = 0.f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // velocity of 1000 falls to 135 after one second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The offset found at the top of the method predates this frame's move, so it is
            // computed again for the new position.
            const glm::vec2 o = CalculateOffset(position - content->anchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.f && hasPrev_) {
        const glm::vec2 v = (content->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed, so a release does not depend on one frame alone: a 0.02
        // s frame moves velocity 20% of the way, and frames of 0.1 s or more replace it.
        velocity_ += (v - velocity_) * std::min(1.f, dt * 10.f);
    }
    prevPosition_ = content->anchoredPosition();
    hasPrev_ = true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    // The bounds are only a cache, refreshed here so that a const read reflects the current
    // layout.
    auto* self = const_cast<ScrollRect*>(this);
    self->UpdateBounds();
    glm::vec2 out(0.f);
    for (int i = 0; i < 2; ++i) {
        const float room = (contentMax_[i] - contentMin_[i]) - (viewMax_[i] - viewMin_[i]);
        if (room <= 0.001f) {
            // With no room to scroll there is nothing to divide by, so the answer is one of the
            // two ends.
            out[i] = contentMin_[i] > viewMin_[i] + 0.001f ? 1.f : 0.f;
            continue;
        }
        out[i] = (viewMin_[i] - contentMin_[i]) / room;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

void ScrollRect::SetNormalizedAxis(int axis, float v) {
    if (!content) return;
    UpdateBounds();
    const float room = (contentMax_[axis] - contentMin_[axis]) - (viewMax_[axis] - viewMin_[axis]);
    glm::vec2 p = content->anchoredPosition();
    // Moves the content's lower edge to viewMin - v * room. With room 200 and both minimums at 0,
    // v = 0.5 shifts it by -100. `v` is not clamped, so values outside 0..1 place the content past
    // an edge.
    p[axis] += viewMin_[axis] - v * room - contentMin_[axis];
    // Placed even when dragging along this axis is switched off.
    bool& movable = axis == 0 ? horizontal : vertical;
    const bool was = movable;
    movable = true;
    SetContentAnchoredPosition(p);
    movable = was;
    velocity_[axis] = 0.f;
}

}  // namespace engine
