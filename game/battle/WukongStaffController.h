// Wukong's giant staff: stands where it was summoned, topples forward onto the lane, strikes every
// enemy along 20 units in front of it, smokes and returns to the pool.
#pragma once
#include "core/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace Morrowfen {

class BaseCharacter;

class WukongStaffController : public engine::Component {
public:
    ENGINE_COMPONENT(WukongStaffController)

    static constexpr float kFallTime = 0.5f;
    static constexpr float kReach = 20.f;
    static constexpr float kSmokeAfter = 0.5f;
    static constexpr float kDespawnAfterSmoke = 0.5f;

    engine::Node* particleImpact = nullptr;  // "impactEffect"
    engine::Node* particleSmoke = nullptr;   // "smoke"
    engine::Node* goModel = nullptr;         // "model"
    engine::Node* trEndStaff = nullptr;      // "endStaff"
    engine::Tween tweenDelayDespawn;

    void Awake() override;
    void OnDisable() override;
    void StartFalling(BaseCharacter* baseCharacter, bool isPlayerSide, float delayFall);

private:
    void Impact(bool isPlayerSide);
    void StopAll();
    engine::Tween motion_;
    engine::Weak<BaseCharacter> caster_;
    float launchDamage_ = 0.f;
    CharacterID casterId_ = CharacterID::None;
    bool casterSide_ = false;
};

}  // namespace Morrowfen
