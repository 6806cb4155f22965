// Deactivates its object a fixed time after each activation (no pool involved).
#pragma once
#include "engine/scene/Component.h"

namespace TalvexFramework {

class AutoDisable : public engine::Component {
public:
    ENGINE_COMPONENT(AutoDisable)

    float timeDelay = 0.f;         // seconds
    bool ignoreTimescale = false;  // wait in real time rather than game time

    void OnEnable() override;

private:
    engine::Routine ieDisable();
};

}  // namespace TalvexFramework
