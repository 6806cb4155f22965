// A 2D body that moves its node: dynamic (gravity, velocity, collisions) or kinematic (moves only by
// its velocity or by code moving the node). The physics step writes the body's x, y and its turn
// about z back to the node; z and turns about x and y are kept. Colliders on this node and below
// (up to another body) move with it.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

struct BodyRuntime;
class PhysicsWorld2D;

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };
enum class ForceMode2D : uint8_t { Force, Impulse };

class Rigidbody2D : public Component {
public:
    ENGINE_COMPONENT(Rigidbody2D)
    Rigidbody2D();
    explicit Rigidbody2D(RigidbodyType2D type);
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // true: kinematic, and the body stops (velocity and spin cleared); false: dynamic.
    void SetKinematic(bool kinematic);

    glm::vec2 velocity() const;
    void SetVelocity(const glm::vec2& v);
    void SetVelocity(const glm::vec3& v) { SetVelocity(glm::vec2(v.x, v.y)); }  // z dropped
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    float mass() const { return mass_; }
    void SetMass(float m);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);

    void AddForce(const glm::vec2& f, ForceMode2D mode = ForceMode2D::Force);
    // The body's position and turn about z as of the last step or sync.
    glm::vec2 position() const;
    float rotation() const;  // degrees

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend struct PhysicsAccess;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.f;
    float mass_ = 1.f;
    float linearDrag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    glm::vec2 velocity_{0.f};     // kept while the body is not in the world
    float angularVelocity_ = 0.f;
    std::unique_ptr<BodyRuntime> rt_;  // world state: not copied
};

}  // namespace engine
