/*
 * Checks the scene tree and its components: callback order, activation, lookup, placement, copying
 * and destruction, and the layer names. Most tests build nodes in the world of a fresh Harness,
 * step it, and compare either node state or the shared g_log, to which Probe components append
 * their callbacks in the order they happen. Adding a component to an active node wakes and enables
 * it at once, whereas Start waits for a frame and destruction for a frame's end, so the point at
 * which a test looks matters. The closing groups cover components without an Update and world
 * matrices compared with ones computed afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

using engine::Node;

namespace {

// Global because probes are created by the engine, also as copies, and have no other way to reach
// the test. The fixture clears it before each test.
std::vector<std::string> g_log;

// Records every lifecycle callback as "<node>.<callback>".
class Probe : public engine::Component {
public:
    ENGINE_COMPONENT(Probe)
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Asks the node for its name at each callback, so the node must still be readable during
    // OnDestroy.
    void Note(const char* what) { g_log.push_back(node()->name() + "." + what); }
};

// Deliberately not a Component, to check that lookups accept any polymorphic type a component
// implements.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Hit() = 0;
};

class Target : public engine::Component, public IDamageable {
public:
    ENGINE_COMPONENT(Target)
    int Hit() override { return ++hits; }
    // Plain state that a copy takes over with its value.
    int hits = 0;
    Node* other = nullptr;  // points into its own tree; must follow a copy
    // Copying the component leaves other pointing at the original's node; the map turns that into
    // the matching node of the new tree.
    void RemapReferences(const engine::CloneMap& m) override { other = m.Remap(other); }
};

class SceneTest : public ::testing::Test {
protected:
    // The harness member is already constructed when this runs, so nothing logged during its setup
    // can remain.
    void SetUp() override { g_log.clear(); }
    engine::Harness h;
};

TEST_F(SceneTest, LifecycleOrderAcrossFrames) {
    Node* n = Node::Create("a");
    n->AddComponent<Probe>();
    // Both callbacks ran inside AddComponent, without a frame being stepped; Start comes with the
    // first frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    n->SetActive(false);
    // Deactivation logs OnDisable immediately, and the frame after it adds no updates.
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnDisable"}));
    g_log.clear();
    n->SetActive(true);
    h.Step();  // Start runs once only
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    engine::Destroy(n);
    EXPECT_TRUE(g_log.empty()) << "destruction is deferred to the end of the frame";
    // The node pending destruction still gets its updates in this frame and is disabled and
    // destroyed after them.
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(h.world().FindRoot("a"), nullptr);
}

TEST_F(SceneTest, InactiveParentDelaysAwakeUntilActivated) {
    Node* parent = Node::Create("p");
    parent->SetActive(false);
    // The child's own flag stays on; it is inactive through its parent alone. That is why its
    // Awake is held back rather than run when the component is added.
    Node* child = Node::Create("c", parent);
    child->AddComponent<Probe>();
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(SceneTest, DetachedTemplatesHaveNoLifecycleUntilCopied) {
    // The template is held by the test and not by the world, so its components stay silent even
    // though nothing has deactivated them.
    auto tpl = Node::NewDetached("tpl");
    tpl->AddComponent<Probe>();
    EXPECT_TRUE(g_log.empty());
    // The copy lives in the world, so it wakes during the call. It keeps the template's name,
    // which is why the log reads "tpl".
    Node* copy = engine::Instantiate(*tpl);
    EXPECT_EQ(g_log, (std::vector<std::string>{"tpl.Awake", "tpl.OnEnable"}));
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(tpl->activeInHierarchy());
}

TEST_F(SceneTest, FindTransformRecursivePrefersDirectChildThenSubtreesInOrder) {
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    // Builds a/a1/x, two levels below a. It is deeper than b's x, yet it must be found first
    // because a comes before b.
    Node* deepInA = Node::Create("x", Node::Create("a1", a));
    Node* b = Node::Create("b", root);
    Node* directX = Node::Create("x", b);
    EXPECT_EQ(root->FindTransformRecursive("x"), deepInA) << "a's subtree is searched before b's";
    EXPECT_EQ(b->FindTransformRecursive("x"), directX);
    // Added after the others and last among the children, so it can win only by being a direct
    // child, not by its position.
    Node* rootDirect = Node::Create("x", root);
    EXPECT_EQ(root->FindTransformRecursive("x"), rootDirect) << "a direct child wins over any deeper one";
    EXPECT_EQ(root->FindTransformRecursive("missing"), nullptr);
    EXPECT_EQ(root->FindPath("a/a1/x"), deepInA);
}

TEST_F(SceneTest, SiblingIndex) {
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node* b = Node::Create("b", root);
    Node* c = Node::Create("c", root);
    // Moves a from the front to the back: a, b, c becomes b, c, a. Putting c at index 0 below then
    // gives c, b, a.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(SceneTest, SetParentKeepsOrResetsWorldPlacement) {
    Node* p = Node::Create("p");
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalScale({2, 2, 2});
    Node* n = Node::Create("n");
    n->SetLocalPosition({12, 4, 0});
    // Keeping the world placement means solving for the local one: (12 - 10) / 2 = 1 for x, and a
    // scale of 1 / 2 = 0.5 under the parent's 2.
    n->SetParent(p, true);
    EXPECT_NEAR(n->position().x, 12.f, 1e-4);
    EXPECT_NEAR(n->localPosition().x, 1.f, 1e-4);
    EXPECT_NEAR(n->localScale().x, 0.5f, 1e-4);
    Node* m = Node::Create("m");
    m->SetLocalPosition({1, 0, 0});
    // Without keeping it, the local position stays 1 and is read in the parent's space: 10 + 2 * 1
    // = 12.
    m->SetParent(p, false);
    EXPECT_NEAR(m->position().x, 12.f, 1e-4);
    // n is already a child of p, so this would close a loop in the tree and is refused.
    EXPECT_THROW(p->SetParent(n), std::logic_error);
}

TEST_F(SceneTest, RotationConventions) {
    Node* n = Node::Create("n");
    // Forward is +z at rest, and a quarter turn about y brings it to +x.
    n->SetLocalEulerAngles({0, 90, 0});
    const glm::vec3 f = n->forward();
    EXPECT_NEAR(f.x, 1.f, 1e-5);
    EXPECT_NEAR(f.z, 0.f, 1e-5);
    const glm::vec3 r = n->right();
    EXPECT_NEAR(r.z, -1.f, 1e-5) << "+90 about y takes +x to -z";
    // Euler angles survive the quaternion round trip, each axis and combined.
    for (glm::vec3 e : {glm::vec3(0, 0, 270), glm::vec3(30, 45, 60), glm::vec3(0, 180, 0), glm::vec3(350, 10, 0)}) {
        n->SetLocalEulerAngles(e);
        Node* m = Node::Create("m");
        m->SetLocalEulerAngles(n->localEulerAngles());
        // Compares rotated axes rather than the angles themselves, since different Euler triples
        // can describe the same rotation, such as 350 and -10 degrees.
        for (glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
            glm::vec3 a = n->TransformDirection(v), b = m->TransformDirection(v);
            EXPECT_NEAR(glm::length(a - b), 0.f, 1e-4) << e.x << "," << e.y << "," << e.z;
        }
    }
}

TEST_F(SceneTest, WorldMatrixFollowsAncestorMoves) {
    Node* p = Node::Create("p");
    Node* c = Node::Create("c", p);
    c->SetLocalPosition({1, 0, 0});
    // The child's version must change when only its parent moves, so that whoever compares
    // versions notices an inherited move.
    const uint64_t v = c->transformVersion();
    p->SetLocalPosition({0, 5, 0});
    EXPECT_NE(c->transformVersion(), v);
    EXPECT_NEAR(c->position().y, 5.f, 1e-5);
    // The child's offset (1, 0, 0) turns to (0, 1, 0) about z; added to the parent's height of 5
    // this gives y = 6.
    p->SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(c->position().x, 0.f, 1e-5);
    EXPECT_NEAR(c->position().y, 6.f, 1e-5);
}

TEST_F(SceneTest, GetComponentAnswersInterfacesAndSearchesChildren) {
    Node* root = Node::Create("root");
    Node* hidden = Node::Create("hidden", root);
    hidden->SetActive(false);
    hidden->AddComponent<Target>();
    // Components on inactive nodes are skipped unless the caller passes true, so the hidden target
    // is not found here.
    EXPECT_EQ(root->GetComponentInChildren<IDamageable>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<IDamageable>(true), nullptr);
    Node* shown = Node::Create("shown", root);
    auto* t = shown->AddComponent<Target>();
    EXPECT_EQ(root->GetComponentInChildren<IDamageable>(), t);
    EXPECT_EQ(shown->GetComponent<IDamageable>()->Hit(), 1);
    EXPECT_EQ(root->GetComponentsInChildren<Target>(true).size(), 2u);
    // The leaf has no Target of its own, so the search has to climb to its parent.
    EXPECT_EQ(Node::Create("leaf", shown)->GetComponentInParent<Target>(), t);
}

// Casts are remembered per most-derived class: a second interface at an offset, a class that shares
// a base with another, and a subclass whose copy is made by its base's Clone must each still get
// exactly what dynamic_cast gives, whatever was asked before.
struct ICountable {
    virtual ~ICountable() = default;
    virtual int Count() const = 0;
};
// Has two interfaces beside the component base, so a pointer to ICountable generally differs from
// the object's own address and cannot be reused from another cast.
class Counter : public Target, public ICountable {
public:
    ENGINE_COMPONENT(Counter)
    int Count() const override { return 42; }
};
class BareTarget : public Target {};  // no ENGINE_COMPONENT: its copies are plain Targets

TEST_F(SceneTest, GetComponentAnswersAsDynamicCastForEveryClassItHasSeen) {
    Node* a = Node::Create("a");
    auto* target = a->AddComponent<Target>();
    Node* b = Node::Create("b");
    auto* counter = b->AddComponent<Counter>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
        EXPECT_EQ(a->GetComponent<ICountable>(), nullptr);
        // The static_cast gives the correctly adjusted interface address, so this checks the exact
        // pointer and not merely that something was found.
        EXPECT_EQ(a->GetComponent<IDamageable>(), static_cast<IDamageable*>(target));
        EXPECT_EQ(b->GetComponent<ICountable>(), static_cast<ICountable*>(counter));
        EXPECT_EQ(b->GetComponent<ICountable>()->Count(), 42);
        EXPECT_EQ(b->GetComponent<IDamageable>(), static_cast<IDamageable*>(counter));
        EXPECT_EQ(b->GetComponent<Target>(), counter);
        // Target is Counter's base, so a plain Target must not answer as a Counter, even after a
        // real Counter has been looked up as a Target.
        EXPECT_EQ(a->GetComponent<Counter>(), nullptr);
    }
    Node* c = Node::Create("c");
    c->AddComponent<BareTarget>();
    EXPECT_NE(c->GetComponent<BareTarget>(), nullptr);
    Node* copy = engine::Instantiate(*c);
    EXPECT_EQ(copy->GetComponent<BareTarget>(), nullptr) << "the copy is a Target, as its Clone made it";
    EXPECT_NE(copy->GetComponent<Target>(), nullptr);
    // Counter declares ENGINE_COMPONENT itself, so its copy stays a Counter and still answers to
    // its second interface.
    EXPECT_NE(engine::Instantiate(*b)->GetComponent<ICountable>(), nullptr);
}

TEST_F(SceneTest, InstantiateCopiesTheTreeAndRemapsInternalReferences) {
    auto tpl = Node::NewDetached("unit");
    Node* body = Node::Create("body", tpl.get());
    body->SetLocalPosition({0, 2, 0});
    Node* off = Node::Create("off", tpl.get());
    off->SetActive(false);
    auto* t = tpl->AddComponent<Target>();
    // Refers to a node inside the template, which is the case that has to be redirected when the
    // tree is copied.
    t->other = body;
    t->hits = 7;
    Node* copy = engine::Instantiate(*tpl);
    auto* ct = copy->GetComponent<Target>();
    ASSERT_NE(ct, nullptr);
    EXPECT_NE(ct, t);
    EXPECT_EQ(ct->hits, 7);
    EXPECT_EQ(ct->other, copy->Find("body")) << "a reference inside the tree follows the copy";
    EXPECT_FLOAT_EQ(copy->Find("body")->localPosition().y, 2.f);
    // A child's inactive flag is copied with it.
    EXPECT_FALSE(copy->Find("off")->activeSelf());
    // This overload places the copy as it is made. The quaternion is the identity, as glm takes w
    // first.
    Node* placed = engine::World::Instantiate(*tpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(placed->position().x, 5.f);
}

// Has no ENGINE_COMPONENT and, unlike BareTarget, no component base that supplies a Clone, so
// instantiating a node that carries it throws.
class Uncopyable : public engine::Component {};

TEST_F(SceneTest, InstantiateNamesAComponentThatCannotBeCopied) {
    auto tpl = Node::NewDetached("t");
    tpl->AddComponent<Uncopyable>();
    try {
        engine::Instantiate(*tpl);
        // Reached only if the copy did not throw.
        FAIL();
    } catch (const std::logic_error& e) {
        // The message must quote the node's name, so that the template at fault can be found from
        // the error alone.
        EXPECT_NE(std::string(e.what()).find("'t'"), std::string::npos);
    }
}

TEST_F(SceneTest, DestroyedObjectsReadNullThroughWeakRefs) {
    Node* n = Node::Create("n");
    auto* t = n->AddComponent<Target>();
    engine::Weak<Node> wn(n);
    engine::Weak<Target> wt(t);
    engine::Destroy(n);
    EXPECT_TRUE(n->isDestroyed());
    // Weak references follow the object's actual lifetime, not the pending mark: isDestroyed is
    // already true while they still resolve. After the step below the raw pointers dangle and must
    // not be used.
    EXPECT_TRUE(wn) << "still there until the end of the frame";
    h.Step();
    EXPECT_FALSE(wn);
    EXPECT_FALSE(wt);
}

TEST_F(SceneTest, DestroyingAComponentAlone) {
    Node* n = Node::Create("n");
    auto* p = n->AddComponent<Probe>();
    engine::Destroy(p);
    EXPECT_EQ(n->GetComponent<Probe>(), nullptr) << "a component pending destruction is no longer found";
    h.Step();
    // The component leaves the node's list at the end of the frame, later than it vanishes from
    // lookups; the node itself lives on.
    EXPECT_EQ(n->components().size(), 0u);
    EXPECT_EQ(g_log.back(), "n.OnDestroy");
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
    class Spawner : public engine::Component {
    public:
        ENGINE_COMPONENT(Spawner)
        void Update() override {
            // The probe is added while updates are running, so it wakes at once but must be left
            // out of the rest of this frame.
            if (!done) Node::Create("late")->AddComponent<Probe>();
            done = true;
        }
        bool done = false;
    };
    // The spawner logs nothing itself, so the log holds the late probe's callbacks alone.
    Node::Create("s")->AddComponent<Spawner>();
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"})) << "no LateUpdate before Start";
    g_log.clear();
    h.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Layers, NamedLayersAndMasks) {
    EXPECT_EQ(engine::Layers::NameToLayer("PlayerArmy"), engine::Layers::PlayerArmy);
    EXPECT_EQ(engine::Layers::NameToLayer("OpponentArmy"), engine::Layers::OpponentArmy);
    EXPECT_EQ(engine::Layers::NameToLayer("Nope"), -1);
    // Each layer contributes the bit at its index: 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(engine::Layers::Mask({"PlayerArmy", "OpponentArmy"}), (1u << 8) | (1u << 9));
    const int fx = engine::Layers::Define("Effects");
    // New names get an index above the two built-in ones, and defining the same name again returns
    // the index it already has.
    EXPECT_GE(fx, 10);
    EXPECT_EQ(engine::Layers::Define("Effects"), fx);
    EXPECT_EQ(engine::Layers::LayerToName(fx), "Effects");
}

}  // namespace

namespace {

// Overrides no per-frame callback, which UsesUpdate reports, but Start and the pause notice must
// still reach it.
class Passive : public engine::Component {  // no per-frame work, like a sprite or a collider
public:
    ENGINE_COMPONENT(Passive)
    void Start() override { ++starts; }
    void OnApplicationPause(bool p) override { paused = p; }
    int starts = 0;
    bool paused = false;
};

// Inherits everything from a class that does not tick, so the answer has to come from the actual
// class and not from its base.
class TickingPassive : public Passive {  // a subclass that does tick must still be updated
public:
    ENGINE_COMPONENT(TickingPassive)
    void Update() override { ++ticks; }
    int ticks = 0;
};

TEST(FrameLoop, ComponentsWithoutPerFrameWorkStillStartAndHearThePause) {
    engine::Harness h;
    // Asked of temporaries that were never attached to a node, so the answer depends on the class
    // alone.
    EXPECT_FALSE(Passive().UsesUpdate());
    EXPECT_TRUE(TickingPassive().UsesUpdate());
    Node* n = Node::Create("n");
    auto* p = n->AddComponent<Passive>();
    auto* t = n->AddComponent<TickingPassive>();
    h.Step(3);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(t->starts, 1);
    EXPECT_EQ(t->ticks, 3);
    h.world().SetApplicationPaused(true);
    EXPECT_TRUE(p->paused);
    // Deactivated between the two pause changes, so the resume is missed and paused keeps its old
    // value.
    n->SetActive(false);
    h.world().SetApplicationPaused(false);
    EXPECT_TRUE(p->paused) << "an inactive component hears nothing";
    // Disabled before its first frame: starts once it is enabled again, never twice.
    Node* m = Node::Create("m");
    auto* q = m->AddComponent<Passive>();
    q->SetEnabled(false);
    // The first frame passes while the component is disabled, so its Start must stay pending and
    // not be dropped.
    h.Step();
    EXPECT_EQ(q->starts, 0);
    q->SetEnabled(true);
    // Two frames after enabling, so that a second Start would show in the count.
    h.Step(2);
    EXPECT_EQ(q->starts, 1);
    engine::Destroy(m);  // destroyed while waiting for nothing: no dangling start entry
    h.Step();
}

}  // namespace

namespace {

// A child's local matrix is kept while only its parents move: every change of its own, in any order
// with its parents' moves, must still show in its world matrix, as made from scratch.
TEST(NodeTransforms, AChildsWorldFollowsItsOwnChangesAfterItsParentsMovesInAnyOrder) {
    engine::Harness h;
    engine::Node* root = engine::Node::Create("root");
    engine::Node* mid = engine::Node::Create("mid", root);
    engine::Node* leaf = engine::Node::Create("leaf", mid);
    // Rebuilds the matrix from the nodes' current local values, each as translation * rotation *
    // scale with the parent on the left, without using any stored matrix.
    auto expected = [&] {
        auto local = [](const engine::Node* n) {
            return glm::scale(glm::translate(glm::mat4(1.f), n->localPosition()) * glm::mat4_cast(n->localRotation()),
                              n->localScale());
        };
        return local(root) * local(mid) * local(leaf);
    };
    // The leaf's changes alternate with its parents', so each kind of update follows the other.
    // SetPosition takes a world position and so has to work back through mid and root to a local
    // one.
    const std::function<void()> steps[] = {
        [&] { root->SetLocalPosition({1.f, 2.f, 0.f}); },
        [&] { leaf->SetLocalPosition({0.5f, 0.f, 0.f}); },
        [&] { mid->SetLocalPosition({-3.f, 0.f, 1.f}); },
        [&] { leaf->SetLocalEulerAngles({0.f, 0.f, 40.f}); },
        [&] { root->SetLocalPosition({4.f, 0.f, 0.f}); },
        [&] { leaf->SetLocalScale({2.f, 0.5f, 1.f}); },
        [&] { mid->SetLocalEulerAngles({0.f, 90.f, 0.f}); },
        [&] { leaf->SetPosition({7.f, 1.f, 0.f}); },
        [&] { root->SetLocalScale({3.f, 3.f, 3.f}); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Steps build on one another without a reset. Reading the matrix after each one brings it
        // up to date, so the next change has to displace a freshly computed result.
        steps[i]();
        const glm::mat4 got = leaf->localToWorldMatrix(), want = expected();
        // glm indexes matrices by column first, then row.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << "after step " << i;
    }
}

}  // namespace
