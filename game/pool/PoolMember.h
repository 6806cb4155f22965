// Marks an object that a pool created and points back at that pool; an object without it did not
// come from a pool.
#pragma once
#include "engine/scene/Component.h"

namespace TalvexFramework {

class SimplePoolPool;

class PoolMember : public engine::Component {
public:
    ENGINE_COMPONENT(PoolMember)

    SimplePoolPool* myPool = nullptr;
    // Sitting in its pool's stack of hidden instances (a forced return never stacks it twice).
    bool isStacked = false;
};

}  // namespace TalvexFramework
