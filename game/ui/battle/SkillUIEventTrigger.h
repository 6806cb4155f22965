// A press-and-release relay: the character screen shows a skill's panel while its icon is held.
#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace Morrowfen {

class SkillUIEventTrigger : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    ENGINE_COMPONENT(SkillUIEventTrigger)

    std::function<void()> pointerDownEvent, pointerUpEvent;

    void OnPointerDown(engine::PointerEventData&) override {
        if (pointerDownEvent) pointerDownEvent();
    }
    void OnPointerUp(engine::PointerEventData&) override {
        if (pointerUpEvent) pointerUpEvent();
    }
};

}  // namespace Morrowfen
