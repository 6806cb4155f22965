/*
 * Keeps a body's settings in the component's own fields and passes them on to the Box2D body when
 * there is one, so they can be set before the component enters a world. The velocity getters
 * prefer the live body and fall back to the stored value. Changes of type or mass are also flagged
 * for the physics world, while forces and position or rotation reads sync that world first.
 */
#include "engine/physics/Rigidbody2D.h"

#include <glm/trigonometric.hpp>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::Rigidbody2D(RigidbodyType2D type) : type_(type) {}

// The copy starts without rt_, so it gets a body of its own only through its own OnEnable.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      gravityScale_(o.gravityScale_),
      mass_(o.mass_),
      linearDrag_(o.linearDrag_),
      angularDrag_(o.angularDrag_),
      freezeRotation_(o.freezeRotation_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_) {}

Rigidbody2D::~Rigidbody2D() {
    if (rt_ && rt_->world) rt_->world->RemoveBody(this);
}

// Null both without runtime state and when that state has no body yet, so callers need a single
// test.
static b2Body* BodyOf(const std::unique_ptr<BodyRuntime>& rt) { return rt ? rt->body : nullptr; }

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    type_ = t;
    if (b2Body* b = BodyOf(rt_)) {
        b->SetType(ToBox2D(t));
        b->SetAwake(true);
        rt_->massDirty = true;
        rt_->world->MarkStructureDirty();
    }
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    if (kinematic) {
        SetBodyType(RigidbodyType2D::Kinematic);
        // Box2D keeps a body's speed when it turns kinematic, so without these two calls it would
        // drift on.
        SetVelocity(glm::vec2(0.f));
        SetAngularVelocity(0.f);
    } else {
        SetBodyType(RigidbodyType2D::Dynamic);
    }
}

glm::vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = BodyOf(rt_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::SetVelocity(const glm::vec2& v) {
    velocity_ = v;
    if (b2Body* b = BodyOf(rt_)) {
        b->SetLinearVelocity(b2Vec2(v.x, v.y));
        b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = BodyOf(rt_)) return glm::degrees(b->GetAngularVelocity());
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float d) {
    angularVelocity_ = d;
    if (b2Body* b = BodyOf(rt_)) {
        // Box2D works in radians: 180 degrees per second goes in as about 3.14.
        b->SetAngularVelocity(glm::radians(d));
        b->SetAwake(true);
    }
}

void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    if (b2Body* b = BodyOf(rt_)) b->SetGravityScale(g);
}

void Rigidbody2D::SetMass(float m) {
    // Zero, negative and NaN masses all become 0.0001, so the stored mass stays positive.
    mass_ = m > 0.f ? m : 0.0001f;
    if (rt_) rt_->massDirty = true;
    if (rt_ && rt_->world) rt_->world->MarkStructureDirty();
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag_ = d;
    if (b2Body* b = BodyOf(rt_)) b->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (b2Body* b = BodyOf(rt_)) b->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (b2Body* b = BodyOf(rt_)) b->SetFixedRotation(f);
}

void Rigidbody2D::AddForce(const glm::vec2& f, ForceMode2D mode) {
    // The sync comes before the body is looked up; with no body after it, the push is dropped. An
    // impulse of 4 on a mass of 2 adds 2 to the velocity at once, while a force of 4 acts over the
    // next step and adds 0.04 in 0.02 s.
    if (rt_ && rt_->world) rt_->world->Sync();
    b2Body* b = BodyOf(rt_);
    if (!b) return;
    if (mode == ForceMode2D::Force)
        b->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
    else
        b->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
}

glm::vec2 Rigidbody2D::position() const {
    if (rt_ && rt_->world) rt_->world->Sync();
    if (b2Body* b = BodyOf(rt_)) return {b->GetPosition().x, b->GetPosition().y};
    return node() ? PlanarPoint(*node(), glm::vec2(0.f)) : glm::vec2(0.f);
}

float Rigidbody2D::rotation() const {
    if (rt_ && rt_->world) rt_->world->Sync();
    if (b2Body* b = BodyOf(rt_)) return glm::degrees(b->GetAngle());
    return node() ? glm::degrees(PlanarAngle(*node())) : 0.f;
}

void Rigidbody2D::OnEnable() {
    if (!node() || !node()->inScene()) return;
    if (!rt_) rt_ = std::make_unique<BodyRuntime>();
    // Runtime state left from an earlier enable is reused, and a body that already has a world is
    // not added twice.
    if (!rt_->world) World::Current().Service<PhysicsWorld2D>().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (rt_ && rt_->world) rt_->world->RemoveBody(this);
}

}  // namespace engine
