/*
 * Each frame recomputes position and scale from the values stored in Awake, so nothing drifts.
 */
#include "ui/home/map/MapBob.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"

void MapBob::Awake() {
    basePosition_ = node()->localPosition();
    baseScale_ = node()->localScale();
}

void MapBob::Update() {
    // A period of zero or less counts as one second, avoiding division by zero.
    const float turn = 6.2831853f * (engine::Time::time() / (period > 0.f ? period : 1.f) + phase);
    const float wave = std::sin(turn);
    if (bob != 0.f) node()->SetLocalPosition(basePosition_ + glm::vec3(0.f, bob * wave, 0.f));
    if (pulse != 0.f) node()->SetLocalScale(baseScale_ * (1.f + pulse * wave));
}
