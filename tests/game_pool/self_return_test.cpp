// Components that put their object away on their own: AutoDeSpawn (back to the pool, unless told to
// stay) and AutoDisable (just switched off), in game time or real time.
#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "pool/AutoDeSpawn.h"
#include "pool/AutoDisable.h"
#include "pool/SimplePool.h"

using namespace TalvexFramework;
using engine::Node;

namespace {

// Each test sets up the template first and spawns afterwards, because instances take over the
// settings the template has when they are copied.
class SelfReturnTest : public ::testing::Test {
protected:
    engine::Harness h{3, 0.1};  // 10 frames a second keeps the frame counts readable
    std::unique_ptr<Node> tpl = Node::NewDetached("Hit");

    // Without the optional arguments the component waits in game time, and the negative noDespawn
    // lets the return happen.
    AutoDeSpawn* MakeDespawner(float delay, bool realTime = false, float noDespawn = -1.f) {
        auto* c = tpl->AddComponent<AutoDeSpawn>();
        c->timeDelay = delay;
        c->ignoreTimescale = realTime;
        c->probalityNoDespawn = noDespawn;
        return c;
    }
    // Uses the pool without a null check, so it may be called only after a spawn from tpl has
    // created that pool.
    size_t Stacked() { return SimplePool::FindPool(tpl.get())->inactive.size(); }
};

TEST_F(SelfReturnTest, DespawnsAfterItsDelayAndLeavesItsParent) {
    MakeDespawner(0.5f);
    Node* holder = Node::Create("holder");
    Node* hit = SimplePool::Spawn(tpl.get());
    hit->SetParent(holder);
    // 4 frames are 0.4 s, just short of the delay of 0.5 s; the fifth frame reaches it.
    h.Step(4);
    EXPECT_TRUE(hit->activeSelf());
    h.Step(1);
    EXPECT_FALSE(hit->activeSelf());
    // The self-return detaches the object, whereas a plain Despawn leaves the parent as it was.
    // Otherwise the stacked instance would be destroyed together with its holder.
    EXPECT_EQ(hit->parent(), nullptr);
    EXPECT_EQ(Stacked(), 1u);
    // Each activation starts the wait again.
    EXPECT_EQ(SimplePool::Spawn(tpl.get()), hit);
    h.Step(5);
    EXPECT_FALSE(hit->activeSelf());
}

TEST_F(SelfReturnTest, DefaultProbabilityDespawnsAPositiveOneNeverDoes) {
    struct Case {
        float probalityNoDespawn;
        bool returned;
    };
    for (Case c : {Case{-1.f, true}, Case{0.f, true}, Case{0.5f, false}}) {
        // Every case runs in a world and with a template of its own, so no pool or waiting object
        // carries over to the next.
        engine::Harness local{1, 0.1};
        auto t = Node::NewDetached("Fx");
        auto* d = t->AddComponent<AutoDeSpawn>();
        d->timeDelay = 0.2f;
        d->probalityNoDespawn = c.probalityNoDespawn;
        Node* fx = SimplePool::Spawn(t.get());
        // 30 frames are 3 s, fifteen times the delay, so an object still active has really been
        // kept and is not merely late.
        local.Step(30);
        EXPECT_EQ(!fx->activeSelf(), c.returned) << "probalityNoDespawn " << c.probalityNoDespawn;
    }
}

TEST_F(SelfReturnTest, GameTimeWaitIsHeldByPauseRealTimeWaitIsNot) {
    MakeDespawner(0.3f);
    auto realTpl = Node::NewDetached("RealHit");
    auto* r = realTpl->AddComponent<AutoDeSpawn>();
    r->timeDelay = 0.3f;
    r->ignoreTimescale = true;
    Node* gameTimed = SimplePool::Spawn(tpl.get());
    Node* realTimed = SimplePool::Spawn(realTpl.get());
    engine::Time::SetTimeScale(0.f);
    // One second of real time passes, more than three times the delay, but no game time. After the
    // pause the game-timed object still needs its full 3 frames.
    h.Step(10);
    EXPECT_TRUE(gameTimed->activeSelf());
    EXPECT_FALSE(realTimed->activeSelf());
    engine::Time::SetTimeScale(1.f);
    h.Step(3);
    EXPECT_FALSE(gameTimed->activeSelf());
}

TEST_F(SelfReturnTest, DeactivationCancelsTheWait) {
    MakeDespawner(0.5f);
    Node* hit = SimplePool::Spawn(tpl.get());
    h.Step(3);
    hit->SetActive(false);
    // Only 0.2 s of the wait was left when the object was switched off, so a wait that had
    // survived would have ended within these 10 frames.
    h.Step(10);
    EXPECT_EQ(Stacked(), 0u);  // the cancelled wait never returned it
    hit->SetActive(true);      // a fresh wait of the full delay
    // Had the 0.3 s from before been carried over, the object would be gone after 2 frames; after
    // 4 it must still be active.
    h.Step(4);
    EXPECT_TRUE(hit->activeSelf());
    h.Step(1);
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_EQ(Stacked(), 1u);
}

TEST_F(SelfReturnTest, AutoDisableSwitchesOffWithoutThePool) {
    auto* d = tpl->AddComponent<AutoDisable>();
    d->timeDelay = 0.2f;
    // Instantiated directly and not spawned, so that the check at the end can show that
    // AutoDisable creates no pool for the template.
    Node* n = engine::Instantiate(*tpl);
    h.Step(1);
    EXPECT_TRUE(n->activeSelf());
    h.Step(1);
    EXPECT_FALSE(n->activeSelf());
    EXPECT_EQ(SimplePool::FindPool(tpl.get()), nullptr);
}

TEST_F(SelfReturnTest, AutoDisableInRealTimeIgnoresPause) {
    auto* d = tpl->AddComponent<AutoDisable>();
    d->timeDelay = 0.2f;
    d->ignoreTimescale = true;
    Node* n = engine::Instantiate(*tpl);
    // Game time stops before the first frame, so the 0.2 s can only come from real time: 2 frames
    // of 0.1 s.
    engine::Time::SetTimeScale(0.f);
    h.Step(2);
    EXPECT_FALSE(n->activeSelf());
}

}  // namespace
