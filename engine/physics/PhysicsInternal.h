// Physics layer internals shared by its .cpp files: the per-collider and per-body world state and
// the geometry a collider has in the world. Not for use outside engine/physics.
#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

class PhysicsWorld2D;

// A collider's shape in some frame (the world, or its body's frame).
struct ColliderGeometry {
    glm::vec2 center{0.f};
    float angle = 0.f;       // radians
    glm::vec2 extents{0.f};  // box: half size; circle: (radius, radius); capsule: (radius, half segment)
    bool horizontal = false; // capsule lying along x
    bool operator==(const ColliderGeometry&) const = default;
};

struct ColliderRuntime {
    PhysicsWorld2D* world = nullptr;
    uint64_t id = 0;              // order of entry: sorts sensor pairs deterministically
    Rigidbody2D* rb = nullptr;    // the body it rides on (null: its own static body)
    b2Body* body = nullptr;       // the Box2D body holding its fixtures
    bool ownBody = false;
    std::vector<b2Fixture*> fixtures;
    uint64_t version = ~0ull;     // node transform version at the last sync
    int layer = -1;
    uint32_t categoryBit = 0;
    bool shapeDirty = true;
    ColliderGeometry geo;         // in the body's frame (own body: at the origin, angle 0)
};

struct BodyRuntime {
    PhysicsWorld2D* world = nullptr;
    b2Body* body = nullptr;
    uint64_t version = ~0ull;
    float angle = 0.f;            // radians, as last written to or read from the node
    bool massDirty = true;
};

// Reaches the world state of colliders and bodies from the layer's own helpers.
struct PhysicsAccess {
    static ColliderRuntime* Of(const Collider2D* c) { return c->rt_.get(); }
    static BodyRuntime* Of(const Rigidbody2D* b) { return b->rt_.get(); }
};
inline ColliderRuntime* RtOf(const Collider2D* c) { return PhysicsAccess::Of(c); }
inline BodyRuntime* RtOf(const Rigidbody2D* b) { return PhysicsAccess::Of(b); }

inline b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// The node's 2D pose: world (x, y) of a local point, and the visible turn about z.
glm::vec2 PlanarPoint(const Node& n, const glm::vec2& local);
float PlanarAngle(const Node& n);

}  // namespace engine
