// The particle systems of a world, simulated once a frame in the animation phase (after the
// animators), each on scaled or unscaled time as it is set up.
#pragma once
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class ParticleSystem;

class ParticleWorld : public WorldService {
public:
    explicit ParticleWorld(World& world);
    ~ParticleWorld() override;

    void Add(ParticleSystem* ps);
    void Remove(ParticleSystem* ps);
    void Tick();
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

private:
    World& world_;
    World::SystemId system_ = 0;
    std::vector<ParticleSystem*> systems_;
    bool ticking_ = false, holes_ = false;
};

}  // namespace engine
