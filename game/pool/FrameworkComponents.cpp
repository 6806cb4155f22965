/*
 * Registers the two timed components with the component registry, each with a reader that copies
 * prefab JSON fields into the instance.
 */
#include "pool/FrameworkComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "pool/AutoDeSpawn.h"
#include "pool/AutoDisable.h"

namespace TalvexFramework {

void RegisterFrameworkComponents() {
    using engine::JsonView;
    using engine::PrefabContext;
    engine::ComponentRegistry::Register<AutoDeSpawn>("AutoDeSpawn", [](AutoDeSpawn& c, JsonView& v, PrefabContext&) {
        v.Get("timeDelay", c.timeDelay);
        v.Get("ignoreTimescale", c.ignoreTimescale);
        // The key must match the prefab files letter for letter, so this spelling is part of the
        // data format.
        v.Get("probalityNoDespawn", c.probalityNoDespawn);
    });
    engine::ComponentRegistry::Register<AutoDisable>("AutoDisable", [](AutoDisable& c, JsonView& v, PrefabContext&) {
        v.Get("timeDelay", c.timeDelay);
        v.Get("ignoreTimescale", c.ignoreTimescale);
    });
}

}  // namespace TalvexFramework
