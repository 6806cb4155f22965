// Base of pressable widgets: interactable or not, and the pressed feedback on its target graphic
// (a colour tint faded over fadeDuration in real time, and an optional press scale).
#pragma once
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    Graphic* targetGraphic() const { return target_; }
    void SetTargetGraphic(Graphic* g);
    // For prefab readers, whose references resolve after the whole prefab is built.
    Graphic*& targetGraphicRef() { return target_; }
    ColorBlock colors;
    // Scale of the node while pressed (1: no scaling).
    float pressedScale = 1.f;

    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }
    // Interactable and active, and no enclosing group switched off.
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& o);
    void Transition(bool instant);

private:
    bool interactable_ = true;
    Graphic* target_ = nullptr;
    bool pointerDown_ = false, pointerInside_ = false;
    Color from_{1.f}, to_{1.f};
    float fadeT_ = 1.f;
    glm::vec3 baseScale_{1.f};
    bool scaled_ = false;
};

}  // namespace engine
