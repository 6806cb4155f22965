/*
 * Changes chosen components of a node's position or scale by reading the vector, passing it
 * through VectorExtension::ChangeMember and writing the result back.
 */
#include "pool/TransformExtension.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace TalvexFramework {

engine::Node* TransformExtension::FindTransformRecursive(const engine::Node* parent, std::string_view name) {
    return parent ? parent->FindTransformRecursive(name) : nullptr;
}

// Works on the position that SetPosition takes, not on a local offset; origin must not be null.
void TransformExtension::ChangePosition(engine::Node* origin, float newX, float newY, float newZ) {
    origin->SetPosition(VectorExtension::ChangeMember(origin->position(), newX, newY, newZ));
}

void TransformExtension::ChangeLocalScale(engine::Node* origin, float newX, float newY, float newZ) {
    origin->SetLocalScale(VectorExtension::ChangeMember(origin->localScale(), newX, newY, newZ));
}

glm::vec2 VectorExtension::ChangeMember(glm::vec2 v, float newX, float newY) {
    if (!std::isnan(newX)) v.x = newX;
    if (!std::isnan(newY)) v.y = newY;
    return v;
}

glm::vec3 VectorExtension::ChangeMember(glm::vec3 v, float newX, float newY, float newZ) {
    // NaN is unequal even to itself, so only isnan can detect it. (1, 2, 3) with newY 5 and the
    // rest left out gives (1, 5, 3).
    if (!std::isnan(newX)) v.x = newX;
    if (!std::isnan(newY)) v.y = newY;
    if (!std::isnan(newZ)) v.z = newZ;
    return v;
}

}  // namespace TalvexFramework
