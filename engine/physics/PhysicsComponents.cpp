/*
 * Registers the JSON readers that fill in colliders and rigid bodies from prefab data. A reader
 * calls a setter only when reading its key succeeded, so missing keys leave the component's own
 * values in place; the collider readers share one helper for the offset and trigger flag.
 * RegisterPhysicsComponents has to run before prefabs naming these types are read.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {

void ReadCommon(Collider2D& c, JsonView& v) {
    glm::vec2 offset = c.offset();
    if (v.Get("offset", offset)) c.SetOffset(offset);
    bool trigger = c.isTrigger();
    if (v.Get("isTrigger", trigger)) c.SetTrigger(trigger);
}

}  // namespace

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, JsonView& v, PrefabContext&) {
        glm::vec2 size = c.size();
        if (v.Get("size", size)) c.SetSize(size);
        ReadCommon(c, v);
    });
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D",
                                                  [](CircleCollider2D& c, JsonView& v, PrefabContext&) {
                                                      float r = c.radius();
                                                      if (v.Get("radius", r)) c.SetRadius(r);
                                                      ReadCommon(c, v);
                                                  });
    ComponentRegistry::Register<CapsuleCollider2D>(
        "CapsuleCollider2D", [](CapsuleCollider2D& c, JsonView& v, PrefabContext&) {
            glm::vec2 size = c.size();
            if (v.Get("size", size)) c.SetSize(size);
            int dir = static_cast<int>(c.direction());
            // The value passes through an int that is cast straight back, so the names must stay
            // in the order of the enum's values.
            if (v.GetEnum("direction", dir, {"Vertical", "Horizontal"}))
                c.SetDirection(static_cast<CapsuleDirection2D>(dir));
            ReadCommon(c, v);
        });
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& b, JsonView& v, PrefabContext&) {
        int type = static_cast<int>(b.bodyType());
        if (v.GetEnum("bodyType", type, {"Dynamic", "Kinematic", "Static"}))
            b.SetBodyType(static_cast<RigidbodyType2D>(type));
        // Read after bodyType, so when a prefab gives both keys this one is applied last.
        bool kinematic = b.isKinematic();
        if (v.Get("isKinematic", kinematic)) b.SetKinematic(kinematic);
        // One scratch float serves the fields below; a setter runs only after its own Get has
        // succeeded, so a value left by one field is not applied to the next.
        float f = 0.f;
        if (v.Get("gravityScale", f)) b.SetGravityScale(f);
        if (v.Get("mass", f)) {
            // Writing the test as a negation makes NaN fail along with zero and negatives.
            if (!(f > 0.f)) v.Fail("mass", "must be above 0");
            b.SetMass(f);
        }
        if (v.Get("linearDrag", f)) b.SetLinearDrag(f);
        if (v.Get("angularDrag", f)) b.SetAngularDrag(f);
        bool freeze = b.freezeRotation();
        if (v.Get("freezeRotation", freeze)) b.SetFreezeRotation(freeze);
        glm::vec2 vel(0.f);
        if (v.Get("velocity", vel)) b.SetVelocity(vel);
    });
}

}  // namespace engine
