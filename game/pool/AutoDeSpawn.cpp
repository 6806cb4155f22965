/*
 * Each activation starts a coroutine that waits out the delay, then hands its node to SimplePool.
 */
#include "pool/AutoDeSpawn.h"

#include "engine/scene/Node.h"
#include "pool/SimplePool.h"

namespace TalvexFramework {

void AutoDeSpawn::OnEnable() { StartCoroutine(ieDespawn()); }

engine::Routine AutoDeSpawn::ieDespawn() {
    if (ignoreTimescale)
        co_await engine::RealSeconds(timeDelay);
    else
        co_await engine::Seconds(timeDelay);
    if (probalityNoDespawn > 0.f) co_return;
    engine::Node* self = node();
    // Detached first, so the stacked instance no longer hangs under its former parent.
    self->SetParent(nullptr);
    SimplePool::Despawn(self, false);
}

}  // namespace TalvexFramework
