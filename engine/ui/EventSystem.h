// Pointer events for the UI: in the Input phase, every touch is ray cast against the graphics that
// have raycastTarget on (topmost first: later canvases and later-drawn elements win; elements
// outside their masks are not hit), and down, up, click, enter, exit, begin-drag, drag, end-drag
// and drop go to the handlers found from the hit element upwards. The mouse's left button is a
// touch like the others (see Input).
#pragma once
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class EventSystem : public WorldService {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    static EventSystem& Of(World& world) { return world.Service<EventSystem>(); }
    static EventSystem& current();  // of the current world

    bool enabled = true;
    float dragThreshold = 10.f;  // screen pixels a press must move before a drag begins

    // Every element hit at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPosition) const;
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
    // Whether the pointer (a touch's finger id; -1: the mouse) is over a UI element.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer state of a touch that is down (null otherwise).
    const PointerEventData* pointer(int pointerId) const;

    // Processes this frame's touches (the Input phase calls it).
    void Process();

private:
    struct PointerState {
        PointerEventData data;
        Weak<Node> enter, press, rawPress, drag;
        std::vector<Weak<Node>> hovered;
    };
    void Sync(PointerState& s);  // weak -> raw pointers
    void HandleEnterExit(PointerState& s, Node* newEnter);
    void ProcessPress(PointerState& s, bool pressed, bool released);
    void ProcessDrag(PointerState& s);

    World& world_;
    World::SystemId system_;
    std::map<int, PointerState> pointers_;
};

}  // namespace engine
