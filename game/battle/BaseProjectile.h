// A pooled shot of a ranged character: a lob along a curve onto a chosen target, or a straight shot
// along the lane that hits the first enemy in its way. A hit counts like a melee hit of the caster:
// its current damage and its on-hit skills.
#pragma once
#include <string>
#include <vector>

#include "battle/BattleInterfaces.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace Morrowfen {

class BaseProjectile : public engine::Component, public IProjectTile {
public:
    ENGINE_COMPONENT(BaseProjectile)

    std::string hitEffect;               // template: resource path of the effect where it hits; may be empty
    std::vector<engine::Node*> cacheHits;  // objects already hit by the current straight flight

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    void MoveParabol(BaseCharacter* baseCharacter, float speed, engine::Node* trTarget, bool isPlayerSide,
                     Trigger callbackTrigger = {}) override;
    void MoveStraight(BaseCharacter* baseCharacter, float speed, glm::vec3 direction, bool isPlayerSide,
                      Trigger callbackTrigger = {}) override;
    void MoveOtherOrbit(BaseCharacter*, float, bool, Trigger = {}) override {}
    void OnExitGameplay();

    // The lob's path: the raised midpoint, then the target (the start is the projectile itself).
    static std::vector<glm::vec3> LobWaypoints(const glm::vec3& from, const glm::vec3& to);

protected:
    void StopMotion();
    void SpawnHitEffect();
    // The caster's damage now, or as it was at launch once the caster is gone.
    float CasterDamage() const;

    engine::Tween motion_;
    void RememberCaster(BaseCharacter* caster);

    engine::Weak<BaseCharacter> caster_;
    float launchDamage_ = 0.f;
    CharacterID casterId_ = CharacterID::None;  // who the hits count for
    bool casterSide_ = false;
    bool subscribed_ = false;
};

}  // namespace Morrowfen
