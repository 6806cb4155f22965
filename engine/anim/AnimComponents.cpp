/*
 * Registers a prefab reader that applies controller, speed and unscaled-time settings to an
 * Animator, and turns a controller load error into a failure of that field.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/AnimLoader.h"
#include "engine/anim/Animator.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator", [](Animator& a, JsonView& v, PrefabContext&) {
        std::string path;
        if (v.Get("controller", path)) {
            try {
                a.SetControllerPath(path);
            } catch (const AnimLoadError& e) {
                v.Fail("controller", e.what());
            }
        }
        // The setter runs only when Get succeeds, so otherwise the animator keeps its current
        // speed.
        float speed = a.speed();
        if (v.Get("speed", speed)) a.SetSpeed(speed);
        bool unscaled = a.updateUnscaled();
        if (v.Get("updateUnscaled", unscaled)) a.SetUpdateUnscaled(unscaled);
    });
}

}  // namespace engine
