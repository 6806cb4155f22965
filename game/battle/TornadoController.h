// The captain owl's tornado: after a short wait it sweeps along the lane and carries every enemy in
// front of it along, then fades and returns to the pool.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
}

namespace Morrowfen {

class TornadoController : public engine::Component {
public:
    ENGINE_COMPONENT(TornadoController)

    float distanceRaycast = 1.5f;  // template: length of the sweep ray
    float timeActive = 2.f;        // template: seconds before it starts to fade
    float speed = 6.f;             // template: units per second
    engine::Node* trPointRaycast = nullptr;  // "pointRaycast": where enemies are carried to
    std::vector<engine::ParticleSystem*> particles;  // every emitter below it: loop while it sweeps
    engine::Tween tweenDespawn;

    static constexpr float kFadeTime = 0.3f;

    void Awake() override;
    void OnDisable() override;
    void StartMove(bool isPlayerSide, float delayMove);

private:
    void Sweep(bool isPlayerSide);
    void StopAll();
    engine::Tween motion_;
};

}  // namespace Morrowfen
