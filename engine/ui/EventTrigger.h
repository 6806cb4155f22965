// Pointer events as callbacks on any element, for code that wants them without a class of its own.
#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

// The node counts as a handler of all five events even while the callbacks are empty, so a down or
// click stops here instead of climbing to a parent's handler.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    ENGINE_COMPONENT(EventTrigger)
    using Fn = std::function<void(PointerEventData&)>;
    // Unset callbacks are skipped, because calling an empty std::function throws. The event is
    // passed by reference, so changes made in a callback reach the event system.
    Fn onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;

    void OnPointerDown(PointerEventData& e) override { if (onPointerDown) onPointerDown(e); }
    void OnPointerUp(PointerEventData& e) override { if (onPointerUp) onPointerUp(e); }
    void OnPointerClick(PointerEventData& e) override { if (onPointerClick) onPointerClick(e); }
    void OnPointerEnter(PointerEventData& e) override { if (onPointerEnter) onPointerEnter(e); }
    void OnPointerExit(PointerEventData& e) override { if (onPointerExit) onPointerExit(e); }
};

}  // namespace engine
