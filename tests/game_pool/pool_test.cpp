// The object pool: reuse before creation, instance naming, the last-active record, returning twice,
// instances destroyed while stacked, objects that never came from a pool, and preloading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "pool/PoolMember.h"
#include "pool/SimplePool.h"

using namespace TalvexFramework;
using engine::Node;

namespace {

// Counts activations, so a test sees whether the pool really reactivated an instance.
struct EnableCounter : engine::Component {
    ENGINE_COMPONENT(EnableCounter)
    int enables = 0;
    // Runs on each activation, so handing out an instance that had not been switched off and on
    // again would leave the count unchanged.
    void OnEnable() override { ++enables; }
};

// Gives each test its own world, two templates that live outside the scene, and a capture of log
// messages. Members are destroyed in reverse order, so the templates go before the harness.
class PoolTest : public ::testing::Test {
protected:
    engine::Harness h{7};
    std::unique_ptr<Node> bolt = Node::NewDetached("Bolt");
    std::unique_ptr<Node> spark = Node::NewDetached("Spark");
    std::vector<std::string> logs;

    void SetUp() override {
        // Added to the template before the first spawn, so that the instances copied from it carry
        // a counter of their own.
        bolt->AddComponent<EnableCounter>();
        engine::SetLogSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    }
    // The sink captures the fixture. Left in place, it would write into a destroyed vector on the
    // next log message after the test.
    void TearDown() override { engine::SetLogSink({}); }
};

TEST_F(PoolTest, ReturnedInstanceIsReusedAndNewOnesCountFromOne) {
    Node* a = SimplePool::Spawn(bolt.get());
    Node* b = SimplePool::Spawn(bolt.get());
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Bolt (1)");
    EXPECT_EQ(b->name(), "Bolt (2)");
    EXPECT_TRUE(a->activeSelf());
    ASSERT_NE(a->GetComponent<PoolMember>(), nullptr);
    // Despawn is handed only the instance, without its template; this component is what ties the
    // instance to the pool kept under that template.
    EXPECT_EQ(a->GetComponent<PoolMember>()->myPool, SimplePool::FindPool(bolt.get()));

    SimplePool::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    Node* again = SimplePool::Spawn(bolt.get(), {1.f, 2.f, 3.f}, engine::EulerToQuat({0.f, 90.f, 0.f}));
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    // One activation from the creation and one from the reuse.
    EXPECT_EQ(again->GetComponent<EnableCounter>()->enables, 2);
    EXPECT_EQ(again->position(), glm::vec3(1.f, 2.f, 3.f));
    // A quarter turn about Y points forward along +X. The comparison allows a small error because
    // the angle passes through a quaternion.
    EXPECT_NEAR(again->forward().x, 1.f, 1e-5f);
    // Each template has its own numbering.
    EXPECT_EQ(SimplePool::Spawn(spark.get())->name(), "Spark (1)");
    // Reuse takes no number: a went out a second time as "Bolt (1)", so the next new instance is
    // the third.
    EXPECT_EQ(SimplePool::Spawn(bolt.get())->name(), "Bolt (3)");
}

// Neither the return nor the next spawn resets the parent. A caller that needs the instance
// elsewhere has to move it after spawning.
TEST_F(PoolTest, ReusedInstanceKeepsItsParent) {
    Node* layer = Node::Create("CanvasPopupHome");
    Node* a = SimplePool::Spawn(bolt.get());
    a->SetParent(layer);
    SimplePool::Despawn(a);
    EXPECT_EQ(SimplePool::Spawn(bolt.get())->parent(), layer);
}

TEST_F(PoolTest, ReturningTwiceStacksOnce) {
    Node* a = SimplePool::Spawn(bolt.get());
    SimplePool::Despawn(a);
    SimplePool::Despawn(a);
    // A forced return of an instance already in the stack must not stack it again either: the
    // same object would then be handed out twice.
    SimplePool::Despawn(a, true);
    // Three returns, one entry. The second spawn below therefore finds the stack empty and must
    // create a new instance.
    EXPECT_EQ(SimplePool::FindPool(bolt.get())->inactive.size(), 1u);
    Node* first = SimplePool::Spawn(bolt.get());
    Node* second = SimplePool::Spawn(bolt.get());
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

// An unforced return ignores an inactive object, which also makes a repeated return harmless. An
// instance switched off by other code is thus missing from the stack until someone returns it with
// force.
TEST_F(PoolTest, ForcedReturnStacksAnInstanceSwitchedOffElsewhere) {
    Node* a = SimplePool::Spawn(bolt.get());
    a->SetActive(false);
    SimplePool::Despawn(a);  // inactive, not forced: left alone
    EXPECT_TRUE(SimplePool::FindPool(bolt.get())->inactive.empty());
    SimplePool::Despawn(a, true);
    EXPECT_EQ(SimplePool::Spawn(bolt.get()), a);
}

// Each pool remembers only the instance it handed out last. A return clears that record without
// comparing instances, so an empty answer does not mean that nothing is out.
TEST_F(PoolTest, AnyReturnClearsTheLastActiveRecord) {
    EXPECT_EQ(SimplePool::GetLastActiveobj(bolt.get()), nullptr);  // no pool yet
    Node* a = SimplePool::Spawn(bolt.get());
    EXPECT_EQ(SimplePool::GetLastActiveobj(bolt.get()), a);
    Node* b = SimplePool::Spawn(bolt.get());
    EXPECT_EQ(SimplePool::GetLastActiveobj(bolt.get()), b);
    SimplePool::Despawn(a);  // b is still out, but the record is gone
    EXPECT_EQ(SimplePool::GetLastActiveobj(bolt.get()), nullptr);
    EXPECT_TRUE(b->activeSelf());
    // Only the template's own pool is affected.
    Node* s = SimplePool::Spawn(spark.get());
    SimplePool::Despawn(SimplePool::Spawn(bolt.get()));
    EXPECT_EQ(SimplePool::GetLastActiveobj(spark.get()), s);
}

TEST_F(PoolTest, LastActiveReadsEmptyOnceThatInstanceIsDestroyed) {
    Node* a = SimplePool::Spawn(bolt.get());
    engine::Destroy(a);
    // Destroy only marks the node; the step reaches the end of the frame, where it is freed. The
    // record must then read as empty and not as a dangling pointer.
    h.Step();
    EXPECT_EQ(SimplePool::GetLastActiveobj(bolt.get()), nullptr);
}

TEST_F(PoolTest, InstancesDestroyedWhileStackedAreSkipped) {
    Node* a = SimplePool::Spawn(bolt.get());
    Node* b = SimplePool::Spawn(bolt.get());
    Node* c = SimplePool::Spawn(bolt.get());
    SimplePool::Despawn(a);
    SimplePool::Despawn(b);
    SimplePool::Despawn(c);  // stack: a b c, c on top
    engine::Destroy(c);      // freed at the end of the frame
    h.Step();
    engine::Destroy(b);      // still pending: it must not be handed out either
    // From the top of the stack, c is already freed and b is marked for destruction, so both are
    // passed over and a is handed out. The stack is then empty, and the next spawn creates number
    // 4.
    EXPECT_EQ(SimplePool::Spawn(bolt.get()), a);
    Node* fresh = SimplePool::Spawn(bolt.get());
    EXPECT_EQ(fresh->name(), "Bolt (4)");
    // This step carries out the pending destruction of b. Had b been handed out as the fresh
    // instance, it would be gone now.
    h.Step();
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(PoolTest, ObjectFromNoPoolIsDestroyedWithAMessage) {
    Node* loose = Node::Create("Loose");
    // A weak reference can be tested after the node has been freed, where reading through the raw
    // pointer would be undefined.
    engine::Weak<Node> weak(loose);
    SimplePool::Despawn(loose);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "Object 'Loose' wasn't spawned from a pool. Destroying it instead.");
    h.Step();
    EXPECT_FALSE(weak);
}

// The two entry points treat a null template differently: Spawn throws, Init returns quietly.
// Neither may leave a pool stored under the null key.
TEST_F(PoolTest, EmptyTemplateFailsAndCreatesNoPool) {
    EXPECT_THROW(SimplePool::Spawn(nullptr), std::invalid_argument);
    SimplePool::Init(nullptr, 10);
    EXPECT_EQ(SimplePool::FindPool(nullptr), nullptr);
}

TEST_F(PoolTest, PreloadCreatesAheadAndSpawnsReuseThem) {
    SimplePool::Preload(bolt.get(), 3);
    auto* pool = SimplePool::FindPool(bolt.get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->inactive.size(), 3u);
    // nextId is the number the next new instance will get: 1 to 3 went to the preloaded ones.
    EXPECT_EQ(pool->nextId, 4);
    // Preloaded instances have not been handed out to anyone, so they must not show up as the last
    // active one.
    EXPECT_EQ(SimplePool::GetLastActiveobj(bolt.get()), nullptr);
    for (auto& w : pool->inactive) EXPECT_FALSE(w->activeSelf());
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back(SimplePool::Spawn(bolt.get())->name());
    // Last stacked comes out first; only the fourth is new.
    EXPECT_EQ(names, (std::vector<std::string>{"Bolt (3)", "Bolt (2)", "Bolt (1)", "Bolt (4)"}));
}

TEST_F(PoolTest, InitKeepsAnExistingPool) {
    SimplePool::Init(bolt.get(), 5);
    auto* pool = SimplePool::FindPool(bolt.get());
    // Init reserves room but creates no instance: after the single spawn below nextId is 2, so
    // that spawn received number 1.
    EXPECT_GE(pool->inactive.capacity(), 5u);
    SimplePool::Spawn(bolt.get());
    SimplePool::Init(bolt.get(), 100);
    // The second Init must keep both the pool and its numbering. A replacement would orphan the
    // links that live instances hold to the old pool.
    EXPECT_EQ(SimplePool::FindPool(bolt.get()), pool);
    EXPECT_EQ(pool->nextId, 2);
}

TEST_F(PoolTest, InactiveTemplateGivesActiveInstances) {
    spark->SetActive(false);
    Node* s = SimplePool::Spawn(spark.get());
    // The copy starts out switched off like its template, so the spawn has to activate it
    // explicitly.
    EXPECT_TRUE(s->activeInHierarchy());
}

TEST_F(PoolTest, ASpawnedInstanceUsedAsTemplateGetsItsOwnPool) {
    Node* a = SimplePool::Spawn(bolt.get());
    Node* copy = SimplePool::Spawn(a);
    EXPECT_EQ(copy->name(), "Bolt (1) (1)");
    // The template already carries a PoolMember, and the copy inherits it. That one must be
    // pointed at the new pool; adding a second would leave a link to the bolt pool on the copy.
    EXPECT_EQ(copy->GetComponents<PoolMember>().size(), 1u);
    EXPECT_EQ(copy->GetComponent<PoolMember>()->myPool, SimplePool::FindPool(a));
    SimplePool::Despawn(copy);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(SimplePool::FindPool(a)->inactive.size(), 1u);
}

// The template outlives both worlds, so the same pointer is looked up in each. The inner block
// ends the first harness; the second must find no pool under that key and start numbering at 1
// again.
TEST(PoolWorldTest, PoolsBelongToTheirWorld) {
    auto tpl = Node::NewDetached("Card");
    {
        engine::Harness h;
        SimplePool::Spawn(tpl.get());
        SimplePool::Spawn(tpl.get());
    }
    engine::Harness h;
    EXPECT_EQ(SimplePool::FindPool(tpl.get()), nullptr);
    EXPECT_EQ(SimplePool::Spawn(tpl.get())->name(), "Card (1)");
}

}  // namespace
