// A scroll view: dragging moves its content inside the viewport along the enabled axes; after a
// release the content keeps moving with inertia (decelerating) and springs back inside the view
// when pulled past an edge (elastic) or stops at the edges (clamped). Runs on real time, so it
// scrolls while the game is paused. Switching the component off stops drags and movement at once.
#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ENGINE_COMPONENT(ScrollRect)
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this element's own box
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 1.f;
    Signal<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    // 0..1 per axis: x from left to right, y from bottom to top.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity_ = {0.f, 0.f}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnDisable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

    // Rubber-band distance for pulling `overStretch` past an edge of a view `viewSize` long.
    static float RubberDelta(float overStretch, float viewSize);

private:
    void SetNormalizedAxis(int axis, float v);  // 0: x, 1: y
    RectTransform* ViewRect() const;
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 p);
    bool Active() const;

    glm::vec2 velocity_{0.f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.f}, contentStart_{0.f}, prevPosition_{0.f};
    glm::vec2 viewMin_{0.f}, viewMax_{0.f}, contentMin_{0.f}, contentMax_{0.f};
    bool hasPrev_ = false;
};

}  // namespace engine
