// The animators of a world, advanced once a frame in the animation phase (in the order they were
// enabled).
#pragma once
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Animator;

class AnimatorSystem : public WorldService {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;

    void Add(Animator* a);
    void Remove(Animator* a);
    void Tick();
    size_t count() const { return animators_.size() - holes_; }

private:
    World& world_;
    World::SystemId system_ = 0;
    std::vector<Animator*> animators_;
    size_t holes_ = 0;
    bool ticking_ = false;
};

}  // namespace engine
