// Returns its object to the pool a fixed time after each activation (hit sparks, summon flashes).
// A positive probalityNoDespawn keeps the object where it is instead.
#pragma once
#include "engine/scene/Component.h"

namespace TalvexFramework {

class AutoDeSpawn : public engine::Component {
public:
    ENGINE_COMPONENT(AutoDeSpawn)

    float timeDelay = 0.f;         // seconds
    bool ignoreTimescale = false;  // wait in real time rather than game time
    float probalityNoDespawn = -1.f;

    void OnEnable() override;

private:
    engine::Routine ieDespawn();
};

}  // namespace TalvexFramework
