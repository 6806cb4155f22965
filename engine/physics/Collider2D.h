// A 2D collision shape on a node: box, circle or capsule (the subclasses). The node's layer is its
// collision category. The shape sits at the node's world (x, y) (plus `offset`, taken through the
// node's transform), turned by the node's visible turn about z and sized by |lossy scale| x and y;
// turns about x and y are ignored, so a character turned to face along the lane keeps an upright
// collider. z plays no part.
//
// A collider belongs to the nearest Rigidbody2D on its node or an ancestor; without one it is static
// and follows its node wherever it is moved. Enabled with its component and node: deactivating
// either takes it out of the world (sensors report the exit).
#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;
struct ColliderRuntime;

enum class ColliderShape2D : uint8_t { Box, Circle, Capsule };
enum class CapsuleDirection2D : uint8_t { Vertical, Horizontal };

class Collider2D : public Component {
public:
    ~Collider2D() override;

    ColliderShape2D shape() const { return shape_; }
    // A sensor: reports enter and exit (ITriggerReceiver) instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t);
    const glm::vec2& offset() const { return offset_; }
    void SetOffset(const glm::vec2& o);

    // The body this collider moves with (null for a static collider), as of the last sync.
    Rigidbody2D* attachedRigidbody() const;
    // Whether a world point lies inside the shape (transforms are synced first).
    bool OverlapPoint(const glm::vec2& point) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider2D(ColliderShape2D shape);
    Collider2D(const Collider2D& o);
    void MarkShapeDirty();

    // Shape parameters, in the node's local units (set through the subclasses).
    glm::vec2 size_{1.f, 1.f};   // box and capsule
    float radius_ = 0.5f;        // circle
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;

private:
    friend class PhysicsWorld2D;
    friend struct PhysicsAccess;
    ColliderShape2D shape_;
    bool isTrigger_ = false;
    glm::vec2 offset_{0.f};
    std::unique_ptr<ColliderRuntime> rt_;  // world state: not copied
};

}  // namespace engine
