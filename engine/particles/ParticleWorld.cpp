/*
 * Keeps the list of registered particle systems and steps each by the frame's scaled or unscaled
 * time. The constructor hooks Tick into the world's animation phase and the destructor unhooks it.
 */
#include "engine/particles/ParticleWorld.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/time/Time.h"

namespace engine {

ParticleWorld::ParticleWorld(World& world) : world_(world) {
    system_ = world.AddSystem(Phase::Animation, [this] { Tick(); }, 100);
}

ParticleWorld::~ParticleWorld() { world_.RemoveSystem(system_); }

void ParticleWorld::Add(ParticleSystem* ps) { systems_.push_back(ps); }

void ParticleWorld::Remove(ParticleSystem* ps) {
    auto it = std::find(systems_.begin(), systems_.end(), ps);
    if (it == systems_.end()) return;
    // Erasing during a tick would shift entries under the loop, so the slot is emptied and swept
    // out afterwards.
    if (ticking_) {
        *it = nullptr;
        holes_ = true;
    } else {
        systems_.erase(it);
    }
}

void ParticleWorld::Tick() {
    ticking_ = true;
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Systems added during the tick wait for the next frame.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i)
        if (ParticleSystem* ps = systems_[i]) ps->Simulate(ps->main.useUnscaledTime ? unscaled : scaled);
    ticking_ = false;
    if (holes_) {
        std::erase(systems_, nullptr);
        holes_ = false;
    }
}

}  // namespace engine
