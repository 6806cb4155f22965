/*
 * Keeps a toggle's value, its check graphic and its group in step. Value changes go through Set,
 * which applies the group's keep-one rule, stores the value, has the group switch the siblings
 * off, updates the graphic and last tells the listeners. A toggle joins its group's list when
 * enabled and leaves it when disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    graphic_ = map.Remap(graphic_);
    group_ = map.Remap(group_);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaves the old group before the pointer changes, since afterwards nothing here could reach
    // it.
    if (group_ && isActiveAndEnabled()) group_->Unregister(this);
    group_ = g;
    if (group_ && isActiveAndEnabled()) {
        group_->Register(this);
        if (isOn_) group_->NotifyToggleOn(this);
    }
}

void Toggle::ShowGraphic() {
    if (graphic_) graphic_->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // In a group that must keep one on, the one that is on cannot be switched off by itself.
    if (!on && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff && isActiveAndEnabled()) {
        bool other = false;
        for (Toggle* t : group_->toggles())
            if (t != this && t->isOn()) other = true;
        if (!other) return;
    }
    // Stored before the group is told: each sibling switching itself off searches the group for
    // another toggle that is on, and must find this one. Siblings' listeners therefore run before
    // this toggle's own.
    isOn_ = on;
    if (on && group_ && isActiveAndEnabled()) group_->NotifyToggleOn(this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) {
        group_->Register(this);
        if (isOn_) group_->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (group_) group_->Unregister(this);
    Selectable::OnDisable();
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Walks a copy because SetIsOn(false) runs listeners, which may enable, disable or regroup
    // toggles and so change toggles_.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->isOn()) {
            // Bypass the keep-one rule: `on` is now the one.
            t->SetIsOn(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

}  // namespace engine
