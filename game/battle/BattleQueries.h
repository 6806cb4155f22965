// Lane queries of the battle: rays and circle sweeps along a side's facing against the enemy layer,
// and turning a physics hit into the battle object it belongs to (a character or a tower).
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "battle/BattleObjects.h"
#include "engine/scene/Node.h"

#include <type_traits>

namespace engine {
class Collider2D;
}

namespace Morrowfen::battle {

// The mask a side searches for targets in (the other side's layer).
uint32_t EnemyMaskOf(bool isPlayerSide);
int ArmyLayerOf(bool isPlayerSide);

// The battle object a hit belongs to: the node carrying its IDamage / ITeam (the character's root,
// the tower), else the collider's body or node.
engine::Node* HitObject(const engine::RaycastHit2D& hit);
// The same for a collider (a sensor's other side).
engine::Node* ObjectOf(engine::Collider2D* collider);

// Interface of a battle object: straight from the registry for characters and towers, else
// searched from the object up.
template <class T>
T* Find(engine::Node* object) {
    if (!object) return nullptr;
    if (const BattleObject* o = LookupBattleObject(object)) {
        if constexpr (std::is_same_v<T, IDamage>) return o->damage;
        else if constexpr (std::is_same_v<T, ITeam>) return o->team;
        else if constexpr (std::is_same_v<T, IConditionEffect>) return o->condition;
        else if constexpr (std::is_same_v<T, ICharacter>) return o->character;
        else if constexpr (std::is_same_v<T, IGeneralObject>) return o->general;
    }
    return object->GetComponentInParent<T>();
}

engine::Node* RayFirst(glm::vec2 origin, glm::vec2 dir, float length, uint32_t mask);
std::vector<engine::Node*> RayAll(glm::vec2 origin, glm::vec2 dir, float length, uint32_t mask);
// A circle of `radius` swept `distance` along `dir`: every object it touches, nearest first.
std::vector<engine::Node*> SweepAll(glm::vec2 origin, float radius, glm::vec2 dir, float distance, uint32_t mask);

inline glm::vec2 XY(const glm::vec3& p) { return {p.x, p.y}; }

// The lane queries made while a recorder is installed (benchmarks replay them on raw Box2D).
struct LaneQuery {
    enum class Kind : uint8_t { RayFirst, RayAll, Sweep } kind;
    glm::vec2 origin, dir;
    float length, radius;
    uint32_t mask;
};
void SetQueryRecorder(std::vector<LaneQuery>* recorder);

}  // namespace Morrowfen::battle
