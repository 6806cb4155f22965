// Small helpers on nodes and vectors used all over the screens and the battle: element lookup by
// name, and changing some components of a position, scale or vector while keeping the others
// (a component given as NaN keeps its value).
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <string_view>

namespace engine {
class Node;
}

namespace TalvexFramework {

inline constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

struct TransformExtension {
    // The first direct child named `name`; failing that, the first match in each child's subtree in
    // child order; null if none.
    static engine::Node* FindTransformRecursive(const engine::Node* parent, std::string_view name);
    static void ChangePosition(engine::Node* origin, float newX = kKeep, float newY = kKeep, float newZ = kKeep);
    static void ChangeLocalScale(engine::Node* origin, float newX = kKeep, float newY = kKeep, float newZ = kKeep);
};

struct VectorExtension {
    static glm::vec2 ChangeMember(glm::vec2 v, float newX = kKeep, float newY = kKeep);
    static glm::vec3 ChangeMember(glm::vec3 v, float newX = kKeep, float newY = kKeep, float newZ = kKeep);
};

}  // namespace TalvexFramework
