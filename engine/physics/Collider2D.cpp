/*
 * Keeps a collision shape in the physics world while its component is enabled in a scene. Setters
 * only mark the shape as changed, and queries call Sync before they read the runtime record.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

Collider2D::Collider2D(ColliderShape2D shape) : shape_(shape) {}

Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      size_(o.size_),
      radius_(o.radius_),
      direction_(o.direction_),
      shape_(o.shape_),
      isTrigger_(o.isTrigger_),
      offset_(o.offset_) {}

Collider2D::~Collider2D() {
    // The world must let go of this collider before its memory is freed.
    if (rt_ && rt_->world) rt_->world->RemoveCollider(this);
}

void Collider2D::MarkShapeDirty() {
    if (!rt_) return;
    // Without a runtime record there is nothing to flag: the collider has not been enabled in a
    // scene yet.
    rt_->shapeDirty = true;
    if (rt_->world) rt_->world->MarkStructureDirty();
}

void Collider2D::SetTrigger(bool t) {
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    MarkShapeDirty();
}

void Collider2D::SetOffset(const glm::vec2& o) {
    offset_ = o;
    MarkShapeDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (rt_ && rt_->world) {
        rt_->world->Sync();
        return rt_->rb;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(const glm::vec2& p) const {
    // A collider outside the world contains no point.
    if (!rt_ || !rt_->world) return false;
    rt_->world->Sync();
    for (b2Fixture* f : rt_->fixtures)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    return false;
}

void Collider2D::OnEnable() {
    if (!node() || !node()->inScene()) return;
    // The record outlives OnDisable and is reused on the next enable.
    if (!rt_) rt_ = std::make_unique<ColliderRuntime>();
    if (!rt_->world) World::Current().Service<PhysicsWorld2D>().AddCollider(this);
}

void Collider2D::OnDisable() {
    if (rt_ && rt_->world) rt_->world->RemoveCollider(this);
}

}  // namespace engine
