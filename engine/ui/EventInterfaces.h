// Pointer events and the handler interfaces components implement to receive them. An event goes to
// the first node, from the hit element upwards, that has an enabled component handling it.
#pragma once
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Node;
class Graphic;

struct RaycastResult {
    Node* gameObject = nullptr;
    Graphic* graphic = nullptr;
    glm::vec2 screenPosition{0.f};
    int depth = 0;  // draw index: higher is drawn later (on top)
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};
    glm::vec2 pressPosition{0.f};
    Node* pointerEnter = nullptr;     // topmost element under the pointer with an enter handler chain
    Node* pointerPress = nullptr;     // the element that received the down (or handles the click)
    Node* rawPointerPress = nullptr;  // the element under the pointer at down
    Node* pointerDrag = nullptr;      // the element receiving drag events
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    std::vector<Node*> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.f;
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
