/*
 * Keeps a Box2D world in step with the scene's nodes, advances it at a fixed rate and tells
 * receivers when sensors start or stop overlapping. Colliders and bodies enter through AddCollider
 * and AddBody, which merely record them; Sync creates or moves the Box2D objects, bodies first
 * because colliders look for the body they ride on. Step syncs, simulates, writes body poses back
 * to the nodes, syncs again and compares the sensor pairs with those of the step before. Node
 * watches queue moves, so Sync returns at once when nothing changed.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/TriggerReceiver.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Smallest half size of a shape in world units. It keeps a zero size or scale from producing a
// polygon without area, and a capsule whose half segment is no longer than this is built as one
// circle.
constexpr float kMinExtent = 0.0005f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2Vec2 B2(const glm::vec2& v) { return b2Vec2(v.x, v.y); }
glm::vec2 G(const b2Vec2& v) { return glm::vec2(v.x, v.y); }

}  // namespace

glm::vec2 PlanarPoint(const Node& n, const glm::vec2& local) {
    const glm::vec3 p = n.TransformPoint(glm::vec3(local, 0.f));
    return {p.x, p.y};
}

float PlanarAngle(const Node& n) {
    // The visible turn about z: where the node's x axis points on screen; for a node turned edge-on
    // (facing along the lane) its y axis decides.
    const glm::vec3 r = n.TransformDirection({1.f, 0.f, 0.f});
    // The test is on squared length, so the x axis decides as long as more than 0.001 of it shows
    // in the plane. An axis pointing at (0, 1) gives a quarter turn, about 1.5708.
    if (r.x * r.x + r.y * r.y > 1e-6f) return std::atan2(r.y, r.x);
    const glm::vec3 u = n.TransformDirection({0.f, 1.f, 0.f});
    // The y axis of an unturned node, (0, 1), gives atan2(0, 1) = 0, and one pointing at (-1, 0)
    // gives a quarter turn, which agrees with the x axis formula.
    return std::atan2(-u.x, u.y);
}

// Which layer pairs interact, the Box2D side of it, and which nodes moved since the last sync.
struct PhysicsWorld2D::Impl : public b2ContactFilter {
    explicit Impl(PhysicsWorld2D& o) : owner(o), world(b2Vec2(0.f, -9.81f)) {
        // Box2D keeps this raw pointer, so the Impl has to stay at one address for as long as its
        // world lives; the owner holds it by unique_ptr.
        world.SetContactFilter(this);
        for (auto& row : collide) row = 0xFFFFFFFFu;
    }

    // Replaces Box2D's category and mask filtering with the layer table. The layers are those
    // stored at the last sync, so a node's layer change counts once SyncCollider has seen it.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        return Interacts(RtOf(ca)->layer, RtOf(cb)->layer);
    }
    bool Interacts(int la, int lb) const {
        // Layers outside 0 to 31 have no row in the table, so they interact with everything; this
        // also keeps the index and the shift below in range.
        if (la < 0 || lb < 0 || la > 31 || lb > 31) return true;
        return (collide[la] >> lb) & 1u;
    }

    // Two overlapping colliders, at least one of them a sensor. Ordering by id instead of address
    // makes events come in the same order from run to run, and the pointers take no part in
    // comparisons.
    struct Pair {
        uint64_t a, b;  // collider ids, a < b
        Collider2D* ca;
        Collider2D* cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };

    PhysicsWorld2D& owner;
    b2World world;
    // Bit y of row x says whether layers x and y interact. Both halves of the table must agree,
    // which SetIgnoreLayerCollision sees to by writing each pair twice.
    uint32_t collide[32];
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Pair> pairs;  // sensor pairs now overlapping, sorted
    // Ids are handed out in rising order and not reused, so a collider that leaves and comes back
    // counts as a new one in the pair list.
    uint64_t nextId = 1;

    // The nodes of colliders and bodies are watched: a sync looks only at the colliders of nodes
    // that moved (or changed layer) since the last one, so a frame of moves and rays, one after
    // the other, costs what the rays cost. Each watched node's listener is its own watch, so a move
    // is noted without a lookup.
    struct Watch final : NodeMoveListener {
        Impl* impl = nullptr;
        Node* node = nullptr;
        std::vector<Collider2D*> colliders;
        int bodies = 0;
        bool queued = false;  // listed in `moved`
        void NodeMoved(Node&) override {
            // A node moved fifty times between two syncs is queued once. Nothing in Box2D is
            // touched here, so nodes may move at any moment, even during a callback.
            if (queued) return;
            queued = true;
            impl->moved.push_back(this);
        }
    };
    // Nodes and the moved list hold raw pointers to watches; the unique_ptr keeps a watch at its
    // address when the map rehashes.
    std::unordered_map<Node*, std::unique_ptr<Watch>> watches;
    // Sync swaps these two: it works through one while new moves collect in the other, and both
    // keep their capacity from frame to frame.
    std::vector<Watch*> moved, syncing;
    std::vector<Collider2D*> candidates;

    Watch& WatchOf(Node* n) {
        auto& w = watches[n];
        if (!w) {
            w = std::make_unique<Watch>();
            w->impl = this;
            w->node = n;
            if (!n->AddMoveListener(w.get()))
                LogError("Node '" + n->name() + "' has no room for the physics world's watch: its moves are not seen");
        }
        return *w;
    }
    Watch* Find(Node* n) {
        auto it = watches.find(n);
        return it == watches.end() ? nullptr : it->second.get();
    }
    // Does nothing while a collider or body on the node still needs the watch. Otherwise the watch
    // is freed, so it is first taken out of the queue and off the node, and the caller must not
    // use it afterwards.
    void Unwatch(Watch& w) {
        if (!w.colliders.empty() || w.bodies > 0) return;
        if (w.queued) std::erase(moved, &w);
        w.node->RemoveMoveListener(&w);
        watches.erase(w.node);
    }
};

PhysicsWorld2D::PhysicsWorld2D(World& world) : impl_(std::make_unique<Impl>(*this)), world_(world) {
    system_ = world.AddSystem(Phase::Physics, [this] { FrameUpdate(); }, 0);
}

PhysicsWorld2D& PhysicsWorld2D::OfCurrent() {
    World& w = World::Current();
    // Queries come here on every call, so the last world's physics is remembered and the lookup
    // through Of happens just when the current world changes.
    if (&w == lastWorld_) return *lastPhysics_;
    PhysicsWorld2D& p = Of(w);
    lastWorld_ = &w;
    lastPhysics_ = &p;
    return p;
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Without clearing the cache, a later world allocated at the same address would be given this
    // destroyed object.
    if (lastPhysics_ == this) lastWorld_ = nullptr, lastPhysics_ = nullptr;
    world_.RemoveSystem(system_);
    for (auto& [node, watch] : impl_->watches)
        node->RemoveMoveListener(watch.get());
    // Components that outlive the world (templates never entered it) must not point back here.
    for (Collider2D* c : impl_->colliders) {
        RtOf(c)->world = nullptr;
        RtOf(c)->body = nullptr;
        // The fixtures are forgotten, not destroyed one by one, because the Box2D world frees its
        // bodies and fixtures when it goes.
        RtOf(c)->fixtures.clear();
    }
    for (Rigidbody2D* b : impl_->bodies) {
        RtOf(b)->world = nullptr;
        RtOf(b)->body = nullptr;
    }
}

b2World& PhysicsWorld2D::box2d() { return impl_->world; }

glm::vec2 PhysicsWorld2D::gravity() const { return G(impl_->world.GetGravity()); }
void PhysicsWorld2D::SetGravity(glm::vec2 g) { impl_->world.SetGravity(B2(g)); }

void PhysicsWorld2D::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a > 31 || b > 31) return;
    // Ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5, so the answer does not
    // depend on the order in which a pair is asked about.
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->collide[x] &= ~(1u << y);
        else
            impl_->collide[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Box2D filters a contact when it is made or flagged, so existing contacts have to be flagged
    // for the new table to reach them. Sensor pairs are worked out anew in the next step.
    for (Collider2D* c : impl_->colliders)
        for (b2Fixture* f : RtOf(c)->fixtures) f->Refilter();
}

bool PhysicsWorld2D::IgnoresLayerCollision(int a, int b) const { return !impl_->Interacts(a, b); }

// --- membership -------------------------------------------------------------------------------

namespace {

// Takes a collider out of Box2D and clears its runtime so that a later sync builds it again. A
// body of its own goes too, while a rigid body's shared one stays. It must run before that shared
// body is destroyed, since Box2D frees a body's fixtures with it and the pointers here would
// dangle.
void DestroyFixtures(ColliderRuntime& rt, b2World& w) {
    if (rt.body) {
        for (b2Fixture* f : rt.fixtures) rt.body->DestroyFixture(f);
        if (rt.ownBody) w.DestroyBody(rt.body);
    }
    rt.fixtures.clear();
    rt.body = nullptr;
    rt.ownBody = false;
    // No node version is expected to equal this value, so the next sync treats the collider as
    // moved.
    rt.version = ~0ull;
}

// Tells the receivers on `self`'s node (and on its body's node) about `other`.
void DeliverTrigger(Collider2D* self, Collider2D* other, bool enter) {
    // A receiver may destroy either collider, so both are held weakly and checked again before
    // each further call.
    Weak<Collider2D> s(self), o(other);
    auto deliverTo = [&](Node* n) {
        if (!n) return;
        const auto receivers = n->GetComponents<ITriggerReceiver>();
        for (ITriggerReceiver* r : receivers) {
            auto* comp = dynamic_cast<Component*>(r);
            if (comp && !comp->isActiveAndEnabled()) continue;
            if (!s || !o) return;
            if (enter)
                r->OnTriggerEnter2D(other);
            else
                r->OnTriggerExit2D(other);
        }
    };
    Node* own = self->node();
    // Looked up before the first delivery, because a callback may detach the collider from its
    // body.
    Rigidbody2D* rb = RtOf(self) ? RtOf(self)->rb : nullptr;
    Node* bodyNode = rb ? rb->node() : nullptr;
    deliverTo(own);
    // When the collider sits on the body's own node, its receivers have been told already and must
    // not hear of the event twice.
    if (bodyNode && bodyNode != own && s && o) deliverTo(bodyNode);
}

}  // namespace

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    auto& rt = *RtOf(c);
    // State left over from an earlier stay in a world is dropped, so the collider starts without
    // fixtures and with its shape dirty. No Box2D object is made here; that waits for the next
    // sync.
    rt = ColliderRuntime{};
    rt.world = this;
    rt.id = impl_->nextId++;
    impl_->colliders.push_back(c);
    impl_->WatchOf(c->node()).colliders.push_back(c);
    structureDirty_ = true;
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    auto& list = impl_->colliders;
    auto it = std::find(list.begin(), list.end(), c);
    // Removing a collider that is not in this world has no effect.
    if (it == list.end()) return;
    list.erase(it);
    if (auto* w = impl_->Find(c->node())) {
        std::erase(w->colliders, c);
        impl_->Unwatch(*w);
    }
    DestroyFixtures(*RtOf(c), impl_->world);
    // The other side of every sensor pair learns that this collider left.
    const uint64_t id = RtOf(c)->id;
    std::vector<Collider2D*> others;
    // Drops the pairs containing this collider and collects their other halves. This happens
    // before any callback, so the next step finds no trace of the pairs and does not report the
    // same exits again.
    std::erase_if(impl_->pairs, [&](const Impl::Pair& p) {
        if (p.a != id && p.b != id) return false;
        others.push_back(p.a == id ? p.cb : p.ca);
        return true;
    });
    RtOf(c)->world = nullptr;
    RtOf(c)->rb = nullptr;
    structureDirty_ = true;
    Weak<Collider2D> self(c);
    for (Collider2D* o : others) {
        // A callback may destroy the leaving collider, and then there is nothing left to name in
        // further exits.
        if (!self) break;
        if (RtOf(o) && RtOf(o)->world == this) DeliverTrigger(o, c, false);
    }
}

void PhysicsWorld2D::AddBody(Rigidbody2D* b) {
    auto& rt = *RtOf(b);
    rt = BodyRuntime{};
    rt.world = this;
    impl_->bodies.push_back(b);
    // The watch counts bodies and colliders together, so it lives until the last of them leaves
    // the node.
    ++impl_->WatchOf(b->node()).bodies;
    structureDirty_ = true;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* b) {
    auto& list = impl_->bodies;
    auto it = std::find(list.begin(), list.end(), b);
    if (it == list.end()) return;
    list.erase(it);
    if (auto* w = impl_->Find(b->node())) {
        --w->bodies;
        impl_->Unwatch(*w);
    }
    auto& rt = *RtOf(b);
    if (rt.body) {
        // The motion is saved in the component, from which Sync starts a new Box2D body, so a body
        // that is removed and added again carries on at its last speed. The factor turns radians
        // into degrees: 3.1416 rad/s becomes about 180.
        b->velocity_ = G(rt.body->GetLinearVelocity());
        b->angularVelocity_ = rt.body->GetAngularVelocity() * 57.29578f;
        // Its colliders move to bodies of their own at the next sync.
        for (Collider2D* c : impl_->colliders)
            if (RtOf(c)->rb == b) DestroyFixtures(*RtOf(c), impl_->world);
        impl_->world.DestroyBody(rt.body);
    }
    // Runs even when no Box2D body was made yet, so that no collider keeps pointing at a body that
    // left.
    for (Collider2D* c : impl_->colliders)
        if (RtOf(c)->rb == b) RtOf(c)->rb = nullptr;
    rt.body = nullptr;
    rt.world = nullptr;
    structureDirty_ = true;
}

// --- sync -------------------------------------------------------------------------------------

namespace {

// The nearest enabled body on the node or above it.
Rigidbody2D* FindBody(Node* n, PhysicsWorld2D* w) {
    // The node itself is searched first, then its parents. A body without a Box2D body yet is
    // passed over, which is why Sync creates bodies before it looks at colliders.
    for (; n; n = n->parent())
        for (auto& comp : n->components())
            if (auto* rb = ComponentCast<Rigidbody2D>(comp.get()))
                if (!rb->isDestroyed() && rb->isActiveAndEnabled() && RtOf(rb) && RtOf(rb)->world == w &&
                    RtOf(rb)->body)
                    return rb;
    return nullptr;
}

// Works out the collider's shape in world units from the node's pose and scale, raising sizes that
// are too small to the minimum extent.
ColliderGeometry WorldGeometry(const Collider2D& c, const glm::vec2& size, float radius, CapsuleDirection2D dir) {
    const Node& n = *c.node();
    ColliderGeometry g;
    g.center = PlanarPoint(n, c.offset());
    g.angle = PlanarAngle(n);
    const glm::vec3 ls = n.lossyScale();
    // Mirrored nodes have a negative scale, and the absolute value keeps sizes positive: a box of
    // size (2, 1) at scale (3, -2) gets half sizes (3, 1).
    const glm::vec2 s(std::fabs(ls.x), std::fabs(ls.y));
    switch (c.shape()) {
        case ColliderShape2D::Box:
            g.extents = glm::max(size * s * 0.5f, glm::vec2(kMinExtent));
            break;
        case ColliderShape2D::Circle: {
            // Radius 0.5 on a node scaled (1, 3) becomes 1.5, since a circle cannot be stretched
            // along one axis.
            const float r = std::max(radius * std::max(s.x, s.y), kMinExtent);
            g.extents = {r, r};
            break;
        }
        case ColliderShape2D::Capsule: {
            const glm::vec2 sz = size * s;
            g.horizontal = dir == CapsuleDirection2D::Horizontal;
            const float across = g.horizontal ? sz.y : sz.x;
            const float along = g.horizontal ? sz.x : sz.y;
            const float r = std::max(across * 0.5f, kMinExtent);
            // The second extent is half the straight part between the cap centres: a vertical
            // capsule of (0.6, 1.8) has r = 0.3 and half = 0.9 - 0.3 = 0.6. If it is wider than
            // long this is 0 and the shape is a circle.
            g.extents = {r, std::max(along * 0.5f - r, 0.f)};
            break;
        }
    }
    return g;
}

// Body-relative geometry is computed again after each move and picks up rounding errors; the
// tolerance keeps those from causing a rebuild of the fixtures.
bool Near(const ColliderGeometry& a, const ColliderGeometry& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-5f; };
    return close(a.center.x, b.center.x) && close(a.center.y, b.center.y) && close(a.angle, b.angle) &&
           close(a.extents.x, b.extents.x) && close(a.extents.y, b.extents.y) && a.horizontal == b.horizontal;
}

}  // namespace

// Builds the fixtures of a collider on its body, from its geometry in the body's frame.
static void BuildFixtures(Collider2D& c, ColliderRuntime& rt, const ColliderGeometry& g) {
    b2FixtureDef def;
    def.isSensor = c.isTrigger();
    // The density just gives the shapes a relative mass and inertia; Sync scales these to the
    // body's set mass.
    def.density = 1.f;
    def.friction = 0.4f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    const b2Vec2 ctr(g.center.x, g.center.y);
    auto addBox = [&](float hx, float hy) {
        // The shape can live on the stack because CreateFixture makes its own copy.
        b2PolygonShape box;
        box.SetAsBox(hx, hy, ctr, g.angle);
        def.shape = &box;
        rt.fixtures.push_back(rt.body->CreateFixture(&def));
    };
    auto addCircle = [&](b2Vec2 p, float r) {
        b2CircleShape circle;
        circle.m_p = p;
        circle.m_radius = r;
        def.shape = &circle;
        rt.fixtures.push_back(rt.body->CreateFixture(&def));
    };
    switch (c.shape()) {
        case ColliderShape2D::Box: addBox(g.extents.x, g.extents.y); break;
        case ColliderShape2D::Circle: addCircle(ctr, g.extents.x); break;
        case ColliderShape2D::Capsule: {
            const float r = g.extents.x, half = g.extents.y;
            if (half <= kMinExtent) {
                addCircle(ctr, r);
                break;
            }
            // Local axis of the capsule, turned by its angle.
            const float base = g.horizontal ? 0.f : 1.5707964f;
            // At angle 0 a vertical capsule has axis (0, 1), so its caps sit half a segment above
            // and below the centre. The middle box is turned by g.angle alone, hence its half
            // sizes trade places for a horizontal capsule.
            const b2Vec2 axis(std::cos(g.angle + base), std::sin(g.angle + base));
            if (g.horizontal)
                addBox(half, r);
            else
                addBox(r, half);
            addCircle(ctr + half * axis, r);
            addCircle(ctr - half * axis, r);
            break;
        }
    }
}

// Brings Box2D up to date with the nodes. Calling it often is cheap, since without a structural
// change or a queued move it returns at once.
void PhysicsWorld2D::Sync() {
    if (!structureDirty_ && impl_->moved.empty()) return;
    b2World& w = impl_->world;
    const bool structural = structureDirty_;
    // The flag is cleared and the queue taken over before the work starts, so a change noted
    // during the sync is kept for the next one.
    structureDirty_ = false;
    std::vector<Impl::Watch*>& moved = impl_->syncing;
    moved.swap(impl_->moved);
    // Unqueued before the transforms are read, so a node that moves again from here on gets listed
    // again.
    for (Impl::Watch* w : moved) w->queued = false;

    // Bodies: create, follow their nodes when code moved them, keep their settings.
    for (Rigidbody2D* rb : impl_->bodies) {
        BodyRuntime& rt = *RtOf(rb);
        Node& n = *rb->node();
        // Step stores the version after writing a node itself, so a difference here means that
        // other code moved the node.
        const uint64_t v = n.transformVersion();
        if (!rt.body) {
            b2BodyDef def;
            def.type = ToBox2D(rb->type_);
            const glm::vec2 p = PlanarPoint(n, glm::vec2(0.f));
            rt.angle = PlanarAngle(n);
            def.position.Set(p.x, p.y);
            def.angle = rt.angle;
            def.linearVelocity = B2(rb->velocity_);
            // Components hold the angular velocity in degrees per second and Box2D takes radians:
            // 180 becomes about 3.1416.
            def.angularVelocity = rb->angularVelocity_ * 0.017453292f;
            def.gravityScale = rb->gravityScale_;
            def.linearDamping = rb->linearDrag_;
            def.angularDamping = rb->angularDrag_;
            def.fixedRotation = rb->freezeRotation_;
            def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
            rt.body = w.CreateBody(&def);
            rt.version = v;
            rt.massDirty = true;
        } else if (v != rt.version) {
            const glm::vec2 p = PlanarPoint(n, glm::vec2(0.f));
            rt.angle = PlanarAngle(n);
            // This places the body directly at the node's pose and leaves its velocity as it was.
            // It is woken because a sleeping body would hang where it was put instead of falling
            // or reacting.
            rt.body->SetTransform(B2(p), rt.angle);
            rt.body->SetAwake(true);
            rt.version = v;
        }
    }

    // Colliders: those of moved nodes (all of them after a change of structure), in the order they
    // entered the world, so Box2D sees its proxies moved in the same order whatever moved first.
    auto& candidates = impl_->candidates;
    candidates.clear();
    if (structural) {
        candidates = impl_->colliders;
    } else {
        // The queue is in order of movement, so the gathered colliders are sorted by id to match
        // the order of a structural sync.
        for (const Impl::Watch* w : moved) candidates.insert(candidates.end(), w->colliders.begin(), w->colliders.end());
        std::sort(candidates.begin(), candidates.end(),
                  [](const Collider2D* a, const Collider2D* b) { return RtOf(a)->id < RtOf(b)->id; });
    }
    // Leaves the buffer empty, which the swap at the top of the next sync relies on.
    moved.clear();
    for (Collider2D* c : candidates) SyncCollider(*c, structural);

    // Masses follow the set mass, whatever the shapes.
    for (Rigidbody2D* rb : impl_->bodies) {
        BodyRuntime& rt = *RtOf(rb);
        // Creating or destroying fixtures makes Box2D recompute the mass from the shapes, so this
        // pass comes after the colliders and puts the set mass back.
        if (!rt.massDirty || !rt.body) continue;
        rt.massDirty = false;
        rt.body->ResetMassData();
        if (rt.body->GetType() == b2_dynamicBody) {
            b2MassData md;
            rt.body->GetMassData(&md);
            if (md.mass > 0.f) {
                // Inertia grows in proportion to mass: shapes weighing 2 with inertia 0.5 and a
                // set mass of 6 give inertia 1.5.
                md.I *= rb->mass_ / md.mass;
                md.mass = rb->mass_;
            } else {
                // A body whose shapes give no mass still needs some in order to move and turn;
                // mass 5 gets inertia 0.5 about the body's origin.
                md.mass = rb->mass_;
                md.I = rb->mass_ * 0.1f;
                md.center = b2Vec2(0.f, 0.f);
            }
            rt.body->SetMassData(&md);
        }
    }
}

void PhysicsWorld2D::SyncCollider(Collider2D& collider, bool structural) {
    b2World& w = impl_->world;
    Collider2D* c = &collider;
    ColliderRuntime& rt = *RtOf(c);
    Node& n = *c->node();
    const uint64_t v = n.transformVersion();
    const bool moved = v != rt.version;
    // A collider is skipped when its node's version, its shape and its layer are unchanged. A
    // structural sync goes on regardless, because a body may have appeared or vanished above the
    // node.
    if (!moved && !rt.shapeDirty && !structural && rt.layer == n.layer()) return;
    rt.version = v;
    if (rt.layer != n.layer()) {
        rt.layer = n.layer();
        // Layer 3 gives bit 8. A layer outside the range gets no bit and is invisible to queries,
        // though it still collides.
        rt.categoryBit = (rt.layer >= 0 && rt.layer < 32) ? (1u << rt.layer) : 0u;
        for (b2Fixture* f : rt.fixtures) f->Refilter();
    }
    Rigidbody2D* rb = FindBody(&n, this);
    if (rb != rt.rb || (rt.fixtures.empty() && !rt.body) || rt.shapeDirty) {
        // The body left behind loses this collider's shapes, so its mass has to be worked out
        // again.
        if (rb != rt.rb && rt.rb && RtOf(rt.rb)) RtOf(rt.rb)->massDirty = true;
        DestroyFixtures(rt, w);
        rt.rb = rb;
        // Forces the rebuild below, now that the fixtures are gone and the collider may hang on a
        // different body.
        rt.shapeDirty = true;
    }
    const ColliderGeometry world = WorldGeometry(*c, c->size_, c->radius_, c->direction_);
    if (rb) {
        // In the body's frame.
        b2Body* body = RtOf(rb)->body;
        const b2Transform& xf = body->GetTransform();
        ColliderGeometry local = world;
        // Subtracts the body's position, then undoes its turn: for a body at (2, 0) turned a
        // quarter left, a collider centred at (2, 3) is offset by (0, 3) and lands at (3, 0) in
        // the body's frame.
        local.center = G(b2MulT(xf.q, B2(world.center) - xf.p));
        local.angle = world.angle - body->GetAngle();
        // A collider carried along by its body keeps the same local geometry, so the usual move
        // ends here without touching Box2D.
        if (rt.shapeDirty || !Near(local, rt.geo)) {
            DestroyFixtures(rt, w);
            rt.body = body;
            rt.geo = local;
            BuildFixtures(*c, rt, local);
            RtOf(rb)->massDirty = true;
        }
        rt.version = v;
    } else {
        ColliderGeometry local = world;
        // The collider's own body carries the position and angle, so the stored geometry leaves
        // them out and a mere move does not count as a change of shape.
        local.center = glm::vec2(0.f);
        local.angle = 0.f;
        if (rt.shapeDirty || !rt.body || !Near(local, rt.geo)) {
            DestroyFixtures(rt, w);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B2(world.center);
            def.angle = world.angle;
            rt.body = w.CreateBody(&def);
            rt.ownBody = true;
            rt.geo = local;
            BuildFixtures(*c, rt, local);
        } else {
            const b2Vec2 p = rt.body->GetPosition();
            // An unchanged pose is not written again, which spares Box2D the update of its
            // broad-phase proxies.
            if (p.x != world.center.x || p.y != world.center.y || rt.body->GetAngle() != world.angle)
                rt.body->SetTransform(B2(world.center), world.angle);
        }
        rt.version = v;
    }
    rt.shapeDirty = false;
}

// --- stepping ---------------------------------------------------------------------------------

void PhysicsWorld2D::FrameUpdate() {
    accumulator_ += Time::deltaTime();
    const double fixed = Time::fixedDeltaTime;
    int steps = 0;
    // Runs as many fixed steps as the elapsed time holds: 0.05 s at a step of 0.02 s gives two
    // steps and leaves 0.01 s for later. The tolerance lets a step run when rounding left the sum
    // a hair short. Ten steps per frame is the limit, and time beyond that stays in the
    // accumulator.
    while (accumulator_ + 1e-7 >= fixed && steps < 10) {
        Step(static_cast<float>(fixed));
        accumulator_ -= fixed;
        ++steps;
    }
    // The tolerance can let a step take slightly more time than was there, so a tiny negative rest
    // is set back to zero.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void PhysicsWorld2D::Step(float dt) {
    ++stepCount_;
    // Static colliders alone (the home screen's tap targets) have nothing to simulate: nothing
    // moves them but code, and two static shapes never report. Their moves wait for the next query
    // (every query syncs first) or the first body.
    if (impl_->bodies.empty() && impl_->pairs.empty()) return;
    // Moves made by code since the last sync must be in Box2D before it simulates, otherwise the
    // write-back below would overwrite them.
    Sync();
    // Eight velocity and three position iterations of the Box2D solver.
    impl_->world.Step(dt, 8, 3);

    // Bodies move their nodes: x, y and the turn about z; the rest of the node's pose is kept.
    for (Rigidbody2D* rb : impl_->bodies) {
        BodyRuntime& rt = *RtOf(rb);
        // Static and sleeping bodies were not moved by the simulation, so their nodes are left
        // alone.
        if (!rt.body || rt.body->GetType() == b2_staticBody || !rt.body->IsAwake()) continue;
        Node& n = *rb->node();
        const b2Vec2 p = rt.body->GetPosition();
        const float a = rt.body->GetAngle();
        const glm::vec3 wp = n.position();
        if (wp.x != p.x || wp.y != p.y) n.SetPosition(glm::vec3(p.x, p.y, wp.z));
        if (a != rt.angle) {
            // Just the difference since the last known angle is applied, about the world's z axis:
            // going from 0.1 to 0.3 turns the node by 0.2 and keeps a tilt about its other axes.
            n.SetRotation(glm::angleAxis(a - rt.angle, glm::vec3(0.f, 0.f, 1.f)) * n.rotation());
            rt.angle = a;
        }
        // Records our own write; otherwise the sync below would take it for a move by other code
        // and set the body's transform again.
        rt.version = n.transformVersion();
    }
    // The colliders riding on moved bodies keep their body-relative shapes: bring their versions up
    // to date without rebuilding.
    Sync();

    // Sensor pairs: which overlap now, against which overlapped before.
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } q;
    std::vector<Impl::Pair> now;
    for (Collider2D* c : impl_->colliders) {
        if (!c->isTrigger()) continue;
        ColliderRuntime& rt = *RtOf(c);
        for (b2Fixture* f : rt.fixtures) {
            q.found.clear();
            // Each fixture built here is a single box or circle, so child 0 is its whole shape.
            // The query returns candidates by bounding box, and the exact overlap test follows the
            // cheaper checks.
            impl_->world.QueryAABB(&q, f->GetAABB(0));
            for (b2Fixture* g : q.found) {
                Collider2D* d = ColliderOf(g);
                if (d == c) continue;
                ColliderRuntime& ot = *RtOf(d);
                if (ot.body == rt.body) continue;  // parts of one body do not sense each other
                // Two sensors would each find the other, so the one with the lower id is left to
                // record the pair.
                if (d->isTrigger() && ot.id < rt.id) continue;  // that side finds the pair
                if (!rt.rb && !ot.rb) continue;                 // two static shapes never report
                if (!impl_->Interacts(rt.layer, ot.layer)) continue;
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                   g->GetBody()->GetTransform()))
                    continue;
                // The lower id goes first whichever side was the sensor, so the same two colliders
                // compare equal from step to step.
                Impl::Pair p = rt.id < ot.id ? Impl::Pair{rt.id, ot.id, c, d} : Impl::Pair{ot.id, rt.id, d, c};
                now.push_back(p);
            }
        }
    }
    // Sorting is needed by the set differences and the binary search below. A capsule can find the
    // same pair through several fixtures, so duplicates are dropped.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<Impl::Pair> entered, exited;
    // If 1-2 and 1-3 overlapped before and 1-3 and 2-4 do now, then 2-4 has entered, 1-2 has
    // exited and 1-3 is not reported.
    std::set_difference(now.begin(), now.end(), impl_->pairs.begin(), impl_->pairs.end(), std::back_inserter(entered));
    std::set_difference(impl_->pairs.begin(), impl_->pairs.end(), now.begin(), now.end(), std::back_inserter(exited));
    // Stored before any callback runs, so a collider removed by a receiver takes its pairs out of
    // the live list, where the check for current pairs looks.
    impl_->pairs = std::move(now);

    // Callbacks may take colliders out of the world or destroy them: hold weak handles from here.
    struct Event {
        Impl::Pair p;
        Weak<Collider2D> a, b;
    };
    std::vector<Event> exits, enters;
    for (const auto& p : exited) exits.push_back({p, p.ca, p.cb});
    for (const auto& p : entered) enters.push_back({p, p.ca, p.cb});
    auto inWorld = [&](const Weak<Collider2D>& c) { return c && RtOf(c.Get()) && RtOf(c.Get())->world == this; };
    auto current = [&](const Impl::Pair& p) {
        return std::binary_search(impl_->pairs.begin(), impl_->pairs.end(), p);
    };
    for (const Event& e : exits) {
        // Each side still in the world hears of it.
        if (e.b && inWorld(e.a)) DeliverTrigger(e.a.Get(), e.b.Get(), false);
        // The leaving side may be out of the world already, as long as it still exists to be
        // passed along; the side being told must still be in this world.
        if (e.a && inWorld(e.b)) DeliverTrigger(e.b.Get(), e.a.Get(), false);
    }
    for (const Event& e : enters) {
        if (!e.a || !e.b || !current(e.p)) continue;  // a receiver took one side out meanwhile
        DeliverTrigger(e.a.Get(), e.b.Get(), true);
        // Checked again because the first delivery may have removed or destroyed either collider,
        // in which case the second side is not told of an entry that has ended.
        if (e.a && e.b && current(e.p)) DeliverTrigger(e.b.Get(), e.a.Get(), true);
    }
}

}  // namespace engine
