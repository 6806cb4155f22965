// A pressable button: a list of click actions run when a press is released over it while it is
// interactable (a drag that starts from it cancels the click).
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ENGINE_COMPONENT(Button)
    Signal<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // Runs the click list as a tap would (if interactable).
    void Press();
};

}  // namespace engine
