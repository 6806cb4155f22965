/*
 * Reduces the interactable flag and two pointer flags to one state and shows it as tint and scale.
 * Pointer handlers and setters change the inputs, then call Transition, which picks the colour and
 * starts or skips a fade; Update carries the fade on. A fadeT_ of 1 means no fade is running.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Pointer, fade and scale state start fresh in a copy. target_ still names the source's graphic
// until RemapReferences runs.
Selectable::Selectable(const Selectable& o)
    : Component(o), colors(o.colors), pressedScale(o.pressedScale), interactable_(o.interactable_), target_(o.target_) {}

void Selectable::RemapReferences(const CloneMap& map) { target_ = map.Remap(target_); }

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // A press does not survive disabling, but pointerInside_ does, so re-enabling under the
    // pointer gives Highlighted.
    if (!on) pointerDown_ = false;
    Transition(false);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_ = g;
    Transition(true);
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

Selectable::State Selectable::currentState() const {
    if (!interactable_) return State::Disabled;
    // Sliding off while holding leaves Pressed, and sliding back returns to it.
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Transition(bool instant) {
    Color want = colors.normalColor;
    switch (currentState()) {
        case State::Disabled: want = colors.disabledColor; break;
        case State::Pressed: want = colors.pressedColor; break;
        case State::Highlighted: want = colors.highlightedColor; break;
        case State::Normal: break;
    }
    // Starting from the tint now shown lets an interrupted fade turn without a jump.
    from_ = target_ ? target_->tint() : want;
    to_ = want;
    // A zero duration counts as instant, which also keeps Update from dividing by it.
    fadeT_ = instant || colors.fadeDuration <= 0.f ? 1.f : 0.f;
    if (target_ && fadeT_ >= 1.f) target_->SetTint(want);

    // Pressed feedback by scale, restored exactly on release.
    if (pressedScale != 1.f && node()) {
        const bool pressed = currentState() == State::Pressed;
        // scaled_ lets the base be captured once per press; capturing again at a pressedScale of
        // 0.9 would save the shrunken size and shrink to 0.81.
        if (pressed && !scaled_) {
            baseScale_ = node()->localScale();
            node()->SetLocalScale(baseScale_ * pressedScale);
            scaled_ = true;
        } else if (!pressed && scaled_) {
            node()->SetLocalScale(baseScale_);
            scaled_ = false;
        }
    }
}

void Selectable::Update() {
    if (fadeT_ >= 1.f || !target_) return;
    fadeT_ = std::min(1.f, fadeT_ + Time::unscaledDeltaTime() / colors.fadeDuration);
    target_->SetTint(from_ + (to_ - from_) * fadeT_);
}

void Selectable::Awake() {
    if (!target_) target_ = node()->GetComponent<Graphic>();
}

void Selectable::OnEnable() { Transition(true); }

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    Transition(true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    // Set here too, so a press with no earlier enter event still shows as Pressed.
    pointerInside_ = true;
    Transition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    Transition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Transition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Transition(false);
}

}  // namespace engine
