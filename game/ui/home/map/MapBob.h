// Keeps a piece of map art alive while it is shown: a gentle bob up and down and/or a breathing
// scale, on the game clock, around where the layout put it. Used by the marker of the next level,
// the reward markers and the waves; it costs nothing while its node is hidden.
#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

class MapBob : public engine::Component {
public:
    ENGINE_COMPONENT(MapBob)

    float bob = 0.f;     // local units up and down
    float pulse = 0.f;   // share of the scale added and taken away
    float period = 1.f;  // seconds for one cycle
    float phase = 0.f;   // share of a cycle it starts at

    void Awake() override;
    void Update() override;

private:
    glm::vec3 basePosition_{0.f};
    glm::vec3 baseScale_{1.f};
};
