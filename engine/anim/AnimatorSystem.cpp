/*
 * Steps the animators of a world through one registered system; the list holds raw pointers, so an
 * animator has to be taken out with Remove before it is freed.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    system_ = world.AddSystem(Phase::Animation, [this] { Tick(); }, 0);
}

AnimatorSystem::~AnimatorSystem() { world_.RemoveSystem(system_); }

void AnimatorSystem::Add(Animator* a) { animators_.push_back(a); }

void AnimatorSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // Erasing during the pass would shift later animators under the index in Tick, so the slot is
    // nulled, skipped there, and counted in holes_ to keep count() right.
    if (ticking_) {
        *it = nullptr;  // compacted after the pass
        ++holes_;
    } else {
        animators_.erase(it);
    }
}

void AnimatorSystem::Tick() {
    ticking_ = true;
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    const size_t n = animators_.size();  // animators enabled during the pass start next frame
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Advance(a->updateUnscaled() ? unscaled : scaled);
    ticking_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = 0;
    }
}

}  // namespace engine
