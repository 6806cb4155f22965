// A switch: on or off, shown by its check graphic, flipped by a click; in a group only one is on.
#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ENGINE_COMPONENT(Toggle)
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);                // notifies listeners when the value changes
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_; }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* g);
    // For prefab readers (references resolve after the prefab is built; OnEnable does the rest).
    Graphic*& graphicRef() { return graphic_; }
    ToggleGroup*& groupRef() { return group_; }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Graphic* graphic_ = nullptr;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
public:
    ENGINE_COMPONENT(ToggleGroup)
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}
    bool allowSwitchOff = false;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Turns the others off when `t` turns on.
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
