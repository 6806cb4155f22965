// The per-world Box2D world behind colliders, bodies and queries: keeps the bodies in step with the
// nodes, runs the fixed 50 Hz step in scaled time in the physics phase and delivers sensor events.
// Game code uses Physics2D; this is for the engine and for benchmarks that compare against raw Box2D.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/scene/World.h"

class b2World;

namespace engine {

class PhysicsWorld2D : public WorldService {
public:
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;

    static PhysicsWorld2D& Of(World& w) { return w.Service<PhysicsWorld2D>(); }
    // The current world's, remembered between calls: queries come by the hundred a frame.
    static PhysicsWorld2D& OfCurrent();

    void Sync();
    // One fixed step (sync, step, write back, sensor events); the physics phase calls it as often
    // as the accumulated scaled time allows.
    void Step(float dt);
    // The frame's share: accumulates Time::deltaTime() and runs whole 0.02 s steps.
    void FrameUpdate();

    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t mask);
    std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t mask);
    std::vector<RaycastHit2D> CircleCastAll(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                            uint32_t mask, bool firstOnly);
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, uint32_t mask, bool firstOnly);
    std::vector<Collider2D*> OverlapCircleAll(glm::vec2 center, float radius, uint32_t mask);

    b2World& box2d();
    int stepCount() const { return stepCount_; }

    glm::vec2 gravity() const;
    void SetGravity(glm::vec2 g);
    bool hitTriggers = true;
    bool startInColliders = true;
    void SetIgnoreLayerCollision(int a, int b, bool ignore);
    bool IgnoresLayerCollision(int a, int b) const;

    // Colliders and bodies enter and leave the world through these.
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddBody(Rigidbody2D* b);
    void RemoveBody(Rigidbody2D* b);
    void MarkStructureDirty() { structureDirty_ = true; }

    struct Impl;

private:
    void SyncCollider(Collider2D& c, bool structural);
    std::unique_ptr<Impl> impl_;
    World& world_;
    World::SystemId system_ = 0;
    double accumulator_ = 0.0;
    int stepCount_ = 0;
    bool structureDirty_ = true;
    // The world OfCurrent answered for last, and its physics; cleared when that physics goes.
    static inline World* lastWorld_ = nullptr;
    static inline PhysicsWorld2D* lastPhysics_ = nullptr;
};

}  // namespace engine
