/*
 * Each activation starts a coroutine that waits in game or real time, then switches its own node
 * off.
 */
#include "pool/AutoDisable.h"

#include "engine/scene/Node.h"

namespace TalvexFramework {

void AutoDisable::OnEnable() { StartCoroutine(ieDisable()); }

engine::Routine AutoDisable::ieDisable() {
    if (ignoreTimescale)
        co_await engine::RealSeconds(timeDelay);
    else
        co_await engine::Seconds(timeDelay);
    node()->SetActive(false);
}

}  // namespace TalvexFramework
