// A tower at one end of the lane with its commander on top: the goal of the battle. Its health
// decides the battle; when it falls it breaks apart, the hub announces the end, a win raises the
// campaign progress and the result popup follows 3 s later in real time.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "battle/BattleInterfaces.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace Morrowfen {

class BaseTower : public engine::Component, public IDamage, public IGeneralObject, public ITeam {
public:
    ENGINE_COMPONENT(BaseTower)

    float currentHealth = 0.f, maxHealth = 0.f;
    bool isPlayerSide = false;  // template: which side's tower this is
    engine::Node* trCommander = nullptr;
    engine::Node* trContainTowerBreak = nullptr;
    std::vector<glm::vec3> defPosPartTower;
    std::vector<glm::quat> defRotPartTower;
    glm::vec3 defLocalPosCharacter{0.f};
    glm::quat defLocalRotCharacter{1.f, 0.f, 0.f, 0.f};
    engine::Node* goFixedTower = nullptr;

    glm::vec2 GetCenterObjectPos() override;
    bool IsPlayerTeam() override { return isPlayerSide; }
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void RestoreHealth(float _health) override;
    void TakeDamage(float _damage) override;
    void TakeDamagePercent(float _percentLost) override;

    void StartBattle(float startHealth, bool _isPlayerSide);
    float health() const { return currentHealth; }
    void SetHealth(float v);
    void ResetTower();
    void BreakTower();
    void ResetPara();

private:
    engine::Animator* CommanderAnimator() const;
    bool subscribed_ = false;
};

}  // namespace Morrowfen
