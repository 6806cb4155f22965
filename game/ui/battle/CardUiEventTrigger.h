// A pointer relay for any element: the collection and team screens put it on a card to hear down, up,
// enter and exit with the card's own item handed back, without a component per screen.
//
//   auto* relay = card->AddComponent<CardUiEventTrigger>();
//   relay->paraItem = modelCard;
//   relay->onPointerDown = [this](engine::PointerEventData& e, const std::any& item) { ... };
#pragma once
#include <any>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace Morrowfen {

class CardUiEventTrigger : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
public:
    ENGINE_COMPONENT(CardUiEventTrigger)

    // The event hub's card relay action: the pointer's data and the relay's item.
    using OnCardEventTriggerUI = std::function<void(engine::PointerEventData&, const std::any&)>;

    std::any paraItem;
    OnCardEventTriggerUI onPointerDown, onPointerUp, onPointerEnter, onPointerExit;

    void OnPointerDown(engine::PointerEventData& e) override { Relay(onPointerDown, e); }
    void OnPointerUp(engine::PointerEventData& e) override { Relay(onPointerUp, e); }
    void OnPointerEnter(engine::PointerEventData& e) override { Relay(onPointerEnter, e); }
    void OnPointerExit(engine::PointerEventData& e) override { Relay(onPointerExit, e); }

private:
    void Relay(const OnCardEventTriggerUI& action, engine::PointerEventData& e) const {
        if (action) action(e, paraItem);
    }
};

}  // namespace Morrowfen
