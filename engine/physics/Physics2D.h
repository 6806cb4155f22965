// 2D physics queries and settings of the current world. Every query first brings the physics world
// up to date with the nodes that moved (or changed layer) since the last sync.
//
// Layer masks select colliders by their node's layer (bit n = layer n; Layers::Mask builds them).
// Queries see sensors too unless queriesHitTriggers is off. A ray or cast that starts inside a
// collider reports it at distance 0 (queriesStartInColliders, on by default), so two characters
// pressed together still see each other. Distances are in world units along `direction`
// (normalised by the query).
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <limits>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class Node;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Node* node = nullptr;            // the collider's node
    Rigidbody2D* rigidbody = nullptr;  // the collider's body, null for a static collider
    glm::vec2 point{0.f};            // where the ray (or the cast circle) touches the collider
    glm::vec2 normal{0.f};
    glm::vec2 centroid{0.f};         // circle casts: the circle's centre at the hit
    float distance = 0.f;
    float fraction = 0.f;            // distance / query distance

    explicit operator bool() const { return collider != nullptr; }
    Node* transform() const { return node; }
};

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The first collider along the ray, or an empty hit.
    static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance = Infinity,
                                uint32_t layerMask = AllLayers);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit2D> RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                                float distance = Infinity, uint32_t layerMask = AllLayers);
    // A circle of `radius` swept from `origin` along `direction`: the first / every collider it
    // touches, nearest first (colliders the circle overlaps at the start come first, at distance 0).
    static RaycastHit2D CircleCast(const glm::vec2& origin, float radius, const glm::vec2& direction,
                                   float distance = Infinity, uint32_t layerMask = AllLayers);
    static std::vector<RaycastHit2D> CircleCastAll(const glm::vec2& origin, float radius,
                                                   const glm::vec2& direction, float distance = Infinity,
                                                   uint32_t layerMask = AllLayers);
    // A collider containing the point (the first found), or null.
    static Collider2D* OverlapPoint(const glm::vec2& point, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(const glm::vec2& point, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(const glm::vec2& center, float radius,
                                                     uint32_t layerMask = AllLayers);

    // Brings the physics world up to date with the nodes now (queries and the step do this).
    static void SyncTransforms();

    static glm::vec2 gravity();
    static void SetGravity(const glm::vec2& g);  // default (0, -9.81)
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);
    // Whether colliders of layers a and b collide and report triggers (all pairs do by default).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
