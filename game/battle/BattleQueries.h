// Lane queries of the battle: rays and circle sweeps along a side's facing against the enemy layer,
// and turning a physics hit into the battle object it belongs to (a character or a tower).
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"

namespace Morrowfen::battle {

// The mask a side searches for targets in (the other side's layer).
uint32_t EnemyMaskOf(bool isPlayerSide);
int ArmyLayerOf(bool isPlayerSide);

// The battle object a hit belongs to: the node carrying its IDamage / ITeam (the character's root,
// the tower), else the collider's body or node.
engine::Node* HitObject(const engine::RaycastHit2D& hit);

// Interface of a battle object (searched from the object up).
template <class T>
T* Find(engine::Node* object) {
    return object ? object->GetComponentInParent<T>() : nullptr;
}

engine::Node* RayFirst(glm::vec2 origin, glm::vec2 dir, float length, uint32_t mask);
std::vector<engine::Node*> RayAll(glm::vec2 origin, glm::vec2 dir, float length, uint32_t mask);
// A circle of `radius` swept `distance` along `dir`: every object it touches, nearest first.
std::vector<engine::Node*> SweepAll(glm::vec2 origin, float radius, glm::vec2 dir, float distance, uint32_t mask);

inline glm::vec2 XY(const glm::vec3& p) { return {p.x, p.y}; }

}  // namespace Morrowfen::battle
