// Burning ground left by the sun god's falling sun: every 0.1 s each enemy character standing in its
// trigger area loses 5% of its maximum health. Returns to the pool when the battle is left, or after
// the time set on its template (an AutoDeSpawn on the template).
#pragma once
#include <vector>

#include "core/Enums.h"
#include "engine/physics/TriggerReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace Morrowfen {

class BaseCharacter;

class FlameGroundController : public engine::Component, public engine::ITriggerReceiver {
public:
    ENGINE_COMPONENT(FlameGroundController)

    static constexpr float kTick = 0.1f;
    static constexpr float kPercentPerTick = 0.05f;

    std::vector<engine::Weak<engine::Node>> listCharacterInRange;
    engine::Tween tweenBurn;

    void StartBurn(BaseCharacter* baseCharacter, bool isPlayerSide);
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnExitGameplay();

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    void BurnTick();
    bool isPlayerSide_ = false;
    CharacterID casterId_ = CharacterID::None;
    bool subscribed_ = false;
};

}  // namespace Morrowfen
