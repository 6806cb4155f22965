/*
 * Chains the registration functions of the physics, animation, framework and battle layers behind
 * a single guarded call.
 */
#include "BattleTemplates.h"

#include "battle/BattleComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "pool/FrameworkComponents.h"

namespace battle_test {

void RegisterTemplateTypes() {
    // The initializer of a function-local static runs on the first call only, so later calls
    // register nothing twice.
    static const bool done = [] {
        engine::RegisterPhysicsComponents();
        engine::RegisterAnimComponents();
        TalvexFramework::RegisterFrameworkComponents();
        Morrowfen::battle::RegisterBattleComponents();
        return true;
    }();
    (void)done;
}

}  // namespace battle_test
