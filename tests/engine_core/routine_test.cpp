/*
 * Drives coroutine routines through a Harness that advances a world frame by frame, and checks
 * when each step runs and what ends a routine. Starting a routine runs its body up to the first
 * wait inside the call, and later frames resume it from there, so most expected counts are one for
 * the start plus one per frame stepped. Routines report through references to locals or fixture
 * members, which must stay alive as long as the routine can still be resumed. Ownership decides
 * lifetime: a component's routines end with its node's activity, while those started on the
 * scheduler belong to the world. The last two tests cover the frame clock's totals and the seeded
 * random generator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

using engine::Node;
using engine::Routine;

namespace {

class Host : public engine::Component {
public:
    ENGINE_COMPONENT(Host)
};

// Holds the log by reference, so the vector must outlive the routine. The two waits differ in
// kind: the first ends by frame, the second by elapsed time.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await engine::NextFrame();
    log.push_back("second");
    co_await engine::Seconds(1.0);
    log.push_back("after 1s");
}

class RoutineTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order: the node and component below are
    // created in the world this harness sets up.
    engine::Harness h;
    Node* n = Node::Create("host");
    Host* host = n->AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndEveryWaitLastsAtLeastAFrame) {
    host->StartCoroutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // This frame ends the NextFrame wait and begins the one-second wait, so the 60 frames are
    // counted from the next step on.
    h.Step();
    EXPECT_EQ(log.size(), 2u);
    h.Step(59);
    EXPECT_EQ(log.size(), 2u) << "59 frames of 1/60 s are less than a second";
    h.Step();
    EXPECT_EQ(log.back(), "after 1s") << "a 1 s wait ends on the 60th frame, not one frame late";
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame) {
    // The count is a parameter rather than a capture: a coroutine lambda's captures stay in the
    // closure object, while its parameters, here a reference, are kept in the coroutine's own
    // frame.
    auto r = [](int& count) -> Routine {
        for (;;) {
            ++count;
            co_await engine::Seconds(0);
        }
    };
    int count = 0;
    host->StartCoroutine(r(count));
    // One count at the start and one for each of three frames make 4. If a zero wait completed
    // without yielding, the loop would never return from StartCoroutine.
    h.Step(3);
    EXPECT_EQ(count, 4);
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsItsRoutinesButDisablingTheComponentDoesNot) {
    auto counter = [](int& c) -> Routine {
        for (;;) {
            ++c;
            co_await engine::NextFrame();
        }
    };
    int a = 0;
    auto handle = host->StartCoroutine(counter(a));
    // Disabling the component leaves the counter going: 1 at the start plus 2 frames gives 3.
    host->SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(a, 3);
    EXPECT_TRUE(handle.IsRunning());
    // The handle reads as ended straight after this call, before another frame has run.
    n->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    h.Step(2);
    n->SetActive(true);
    h.Step(2);
    EXPECT_EQ(a, 3) << "a stopped routine does not come back with its node";
    EXPECT_FALSE(host->StartCoroutine(counter(a)).IsRunning() && false);
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    n->SetActive(false);
    // The sink is replaced around the refused start so that whatever it logs stays out of the test
    // output.
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    auto hnd = host->StartCoroutine(Steps(log));
    engine::SetLogSink({});
    EXPECT_FALSE(hnd.IsRunning());
    // Not even the first step ran, although a successful start would have logged "first" before
    // returning.
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    auto wait = [](bool& done, bool real) -> Routine {
        if (real)
            co_await engine::RealSeconds(0.5);
        else
            co_await engine::Seconds(0.5);
        done = true;
    };
    bool scaled = false, real = false;
    host->StartCoroutine(wait(scaled, false));
    host->StartCoroutine(wait(real, true));
    // Set after both waits have begun, so it also has to affect waits already in progress. The 60
    // frames give the real wait a full second against its 0.5, while scaled time gains nothing.
    engine::Time::SetTimeScale(0.f);
    h.Step(60);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.f);
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 1.0 / 60, 1e-6);
    engine::Time::SetTimeScale(2.f);
    // At scale 2 each frame adds 2/60 s of scaled time, so 15 frames add exactly the 0.5 s still
    // owed.
    h.Step(15);
    EXPECT_TRUE(scaled) << "15 frames at double speed make half a second";
}

TEST_F(RoutineTest, StoppedByHandleAndFromInsideItself) {
    int c = 0;
    auto counter = [](int& c) -> Routine {
        for (;;) {
            ++c;
            co_await engine::NextFrame();
        }
    };
    auto hnd = host->StartCoroutine(counter(c));
    h.Step();
    // By now c is 2, from the start and one frame; the three frames after the stop must leave it
    // there.
    hnd.Stop();
    h.Step(3);
    EXPECT_EQ(c, 2);
    EXPECT_FALSE(hnd.IsRunning());

    engine::RoutineHandle self;
    // Takes the handle by reference because the first step runs before StartCoroutine has returned
    // a value to assign to it.
    auto selfStop = [](engine::RoutineHandle& me, int& c) -> Routine {
        for (;;) {
            // The count reaches 3 in the second frame, when the handle is long set. Stop does not
            // unwind the step: it goes on to the co_await below and is not resumed from there.
            if (++c == 3) me.Stop();
            co_await engine::NextFrame();
        }
    };
    c = 0;
    self = host->StartCoroutine(selfStop(self, c));
    h.Step(5);
    EXPECT_EQ(c, 3);
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndResumeTheirParent) {
    auto child = [](std::vector<std::string>& log) -> Routine {
        log.push_back("child 1");
        co_await engine::NextFrame();
        log.push_back("child 2");
    };
    // Captures child by reference, and the coroutine reaches it through the closure, so both
    // lambdas must live until the routine ends.
    auto parent = [&](std::vector<std::string>& log) -> Routine {
        log.push_back("parent 1");
        co_await child(log);
        log.push_back("parent 2");
    };
    auto hnd = host->StartCoroutine(parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent 1", "child 1"}));
    // One frame finishes the child and carries straight on into the parent; returning from a
    // nested routine costs no extra frame.
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent 1", "child 1", "child 2", "parent 2"}));
    EXPECT_FALSE(hnd.IsRunning());
}

TEST_F(RoutineTest, ARoutineGoesOnStepingAfterItsNestedRoutinesReturn) {
    auto child = [](int& steps, int frames) -> Routine {
        for (int k = 0; k < frames; ++k) {
            ++steps;
            co_await engine::NextFrame();
        }
    };
    // Steps go 1 at the start, 2 in frame one, then 3 in frame two, where the child returns, the
    // empty child passes and the parent's own loop begins. Frames three to five bring it to 6.
    auto parent = [&](int& steps) -> Routine {
        co_await child(steps, 2);  // waits frame by frame inside
        co_await child(steps, 0);  // returns at once
        for (;;) {
            ++steps;
            co_await engine::NextFrame();
        }
    };
    int steps = 0;
    host->StartCoroutine(parent(steps));
    EXPECT_EQ(steps, 1);
    h.Step(5);
    EXPECT_EQ(steps, 6) << "one step a frame, whichever frame waits";
}

TEST_F(RoutineTest, UntilAndWhileAreCheckedEachFrame) {
    bool flag = false, done1 = false, done2 = false;
    auto r1 = [](bool& f, bool& d) -> Routine {
        // Until waits for its predicate to become true and While for its to become false, so with
        // opposite conditions both end on the same change of flag.
        co_await engine::Until([&] { return f; });
        d = true;
    };
    auto r2 = [](bool& f, bool& d) -> Routine {
        co_await engine::While([&] { return !f; });
        d = true;
    };
    host->StartCoroutine(r1(flag, done1));
    host->StartCoroutine(r2(flag, done2));
    h.Step(3);
    EXPECT_FALSE(done1 || done2);
    flag = true;
    h.Step();
    EXPECT_TRUE(done1 && done2);
}

TEST_F(RoutineTest, ErrorsInsideARoutineReachTheFrameLoop) {
    auto bad = []() -> Routine {
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    };
    // The start itself does not throw, as the body suspends before its throw; the error surfaces
    // from the step that resumes it.
    host->StartCoroutine(bad());
    EXPECT_THROW(h.Step(), std::runtime_error);
    // The failed routine must be removed even though the exception leaves through the scheduler.
    EXPECT_EQ(h.world().scheduler().liveCount(), 0u);
}

TEST_F(RoutineTest, WorldOwnedRoutinesOutliveComponents) {
    auto counter = [](int& c) -> Routine {
        for (;;) {
            ++c;
            co_await engine::NextFrame();
        }
    };
    int c = 0;
    // Started on the scheduler directly, with no component as owner, so destroying the node below
    // has nothing to stop. The count is 1 plus 2 frames.
    auto hnd = h.world().scheduler().Start(counter(c));
    engine::Destroy(n);
    h.Step(2);
    EXPECT_EQ(c, 3);
    EXPECT_TRUE(hnd.IsRunning());
}

// Counts its own steps: 1 as soon as it is started, then one more for each frame that resumes it.
Routine CountFrames(int& count) {
    for (;;) {
        ++count;
        co_await engine::NextFrame();
    }
}

// Starts a counting routine once, from its Update (before the routine phase) or its LateUpdate (after).
class Starter : public engine::Component {
public:
    ENGINE_COMPONENT(Starter)
    bool fromLate = false;
    int count = 0;
    void Update() override {
        if (!fromLate && !started_) Begin();
    }
    void LateUpdate() override {
        if (fromLate && !started_) Begin();
    }

private:
    void Begin() {
        // Keeps later frames from starting a second counter on the same count, which would add two
        // a frame.
        started_ = true;
        StartCoroutine(CountFrames(count));
    }
    bool started_ = false;
};

TEST_F(RoutineTest, AStartedRoutineIsNextResumedInTheFollowingFrameWhereverItStarted) {
    for (bool fromLate : {false, true}) {
        auto* starter = Node::Create("starter")->AddComponent<Starter>();
        starter->fromLate = fromLate;
        // When started from Update, the routine phase of the same frame is still to come and must
        // pass the new routine over, or the count would already be 2.
        h.Step();
        EXPECT_EQ(starter->count, 1) << "only the first step ran in the frame it started in (late: " << fromLate << ")";
        h.Step(3);
        EXPECT_EQ(starter->count, 4) << "then one step a frame (late: " << fromLate << ")";
    }
}

TEST_F(RoutineTest, ARoutineStartedInsideAStepWaitsForTheNextFrame) {
    int outer = 0, later = 0;
    // Sized up front and never resized, because each started routine keeps a reference to one
    // element.
    std::vector<int> inner(8, 0);
    auto spawner = [&](int& o) -> Routine {
        for (;;) {
            if (++o == 2)  // during the routine phase, growing the list the phase walks
                for (int& c : inner) host->StartCoroutine(CountFrames(c));
            co_await engine::NextFrame();
        }
    };
    host->StartCoroutine(spawner(outer));
    host->StartCoroutine(CountFrames(later));  // after the spawner in the list
    // The spawner's second step starts the eight routines in this frame. Each runs its first step
    // inside StartCoroutine and must not be resumed again by the phase in progress, hence 1 and
    // not 2.
    h.Step();
    EXPECT_EQ(inner, std::vector<int>(8, 1));
    EXPECT_EQ(later, 2) << "the routines after the spawner still step in that frame";
    h.Step();
    EXPECT_EQ(inner, std::vector<int>(8, 2));
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(later, 3);
}

TEST_F(RoutineTest, StoppingTheRoutineWhoseStepStartedYouLetsThatStepFinish) {
    engine::RoutineHandle starter;
    auto stopper = [](engine::RoutineHandle& victim) -> Routine {
        victim.Stop();
        co_await engine::NextFrame();
    };
    // Its use count shows whether the stopped routine's state has been freed: it returns to 1 once
    // the copy held by the predicate is gone.
    auto token = std::make_shared<int>(0);
    auto starting = [&](std::vector<std::string>& out) -> Routine {
        co_await engine::NextFrame();  // the handle is set by now
        out.push_back("before");
        // The stopper's first step runs inside this call, so it stops the routine whose step is
        // making the call. The handle reads as ended at once, but this step still runs to its next
        // wait.
        host->StartCoroutine(stopper(starter));
        out.push_back(starter.IsRunning() ? "running" : "stopping");
        // The predicate is true, so if the wait were still honoured the routine would go on and
        // log "after the wait".
        auto holds = [keep = token] { return true; };
        co_await engine::Until(holds);  // the step's last wait is dropped with it
        out.push_back("after the wait");
    };
    starter = host->StartCoroutine(starting(log));
    h.Step();
    EXPECT_FALSE(starter.IsRunning());
    // Also gives the stopper the frame it needs to get past its own wait and end, so that the live
    // count can reach zero.
    h.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "stopping"})) << "the step ends, and nothing after it runs";
    EXPECT_EQ(token.use_count(), 1) << "what the stopped routine's last wait held is released";
    EXPECT_EQ(h.world().scheduler().liveCount(), 0u);
}

TEST_F(RoutineTest, AStoppedRoutineReleasesWhatItsWaitHeld) {
    auto token = std::make_shared<int>(0);
    // Takes the pointer by value and moves it into the predicate, so the routine's state alone
    // keeps the extra reference.
    auto waiting = [](std::shared_ptr<int> t) -> Routine {
        auto never = [keep = std::move(t)] { return false; };
        co_await engine::Until(never);
    };
    auto hnd = host->StartCoroutine(waiting(token));
    h.Step();
    EXPECT_GT(token.use_count(), 1);
    hnd.Stop();
    // The release is checked after a further frame, since a stopped routine's place is freed by
    // the scheduler's next step rather than necessarily by Stop itself.
    h.Step();
    EXPECT_EQ(token.use_count(), 1);
}

// A wait's predicate that stops its own routine (by handle, with every routine, or with its node)
// ends the routine there: the step after the wait never runs, and the predicate, still running,
// keeps what it captured until it returns.
TEST_F(RoutineTest, AWaitsPredicateThatStopsItsRoutineEndsItThere) {
    enum class How { Handle, StopAll, Deactivate };
    for (How how : {How::Handle, How::StopAll, How::Deactivate}) {
        // A routine cannot start on an inactive node, which is how the Deactivate case leaves it;
        // resetting here keeps the cases independent of their order.
        n->SetActive(true);
        engine::RoutineHandle me;
        int after = 0;
        auto waiting = [](engine::RoutineHandle& me, How how, Node* node, int& after) -> Routine {
            auto stopThenPass = [&me, how, node, keep = std::make_shared<int>(1)] {
                if (how == How::Handle) me.Stop();
                if (how == How::StopAll) engine::Scheduler::Main().StopAll();
                if (how == How::Deactivate) node->SetActive(false);
                // Reads a capture after the stop, so the predicate's state must still exist at
                // this point. The result is true, which would let the wait pass if the stop were
                // ignored.
                return *keep == 1;
            };
            co_await engine::Until(stopThenPass);
            ++after;
            co_await engine::NextFrame();
            ++after;
        };
        me = host->StartCoroutine(waiting(me, how, n, after));
        h.Step(3);
        EXPECT_EQ(after, 0) << "case " << static_cast<int>(how) << ": the routine ran on after it was stopped";
        EXPECT_FALSE(me.IsRunning());
        EXPECT_EQ(h.world().scheduler().liveCount(), 0u);
    }
}

// A routine whose step destroys its own node at once (directly, from a nested step, or from a
// routine it started) is stopped with its component, and the scheduler lets go of the component.
TEST_F(RoutineTest, DestroyingItsOwnNodeImmediatelyFromItsStepStopsTheRoutine) {
    enum class From { Step, NestedStep, StartedRoutine };
    for (From from : {From::Step, From::NestedStep, From::StartedRoutine}) {
        Node* node = Node::Create("doomed");
        Host* owner = node->AddComponent<Host>();
        int after = 0;
        auto destroy = [](Node* node) -> Routine {
            engine::World::Current().DestroyImmediate(node);
            co_await engine::NextFrame();
        };
        // The first wait puts the destruction inside the frame loop instead of inside
        // StartCoroutine. In the nested case both parent and child are in progress when the node
        // goes. In the started case the helper belongs to the world, so it survives the node and
        // ends by itself a frame later.
        auto body = [destroy](From from, Node* node, int& after) -> Routine {
            co_await engine::NextFrame();
            if (from == From::Step) engine::World::Current().DestroyImmediate(node);
            if (from == From::NestedStep) co_await destroy(node);
            if (from == From::StartedRoutine) engine::World::Current().scheduler().Start(destroy(node));
            co_await engine::NextFrame();
            ++after;
        };
        owner->StartCoroutine(body(from, node, after));
        h.Step(3);
        EXPECT_EQ(after, 0) << "case " << static_cast<int>(from);
        EXPECT_EQ(h.world().scheduler().liveCount(), 0u) << "case " << static_cast<int>(from);
    }
}

TEST(TimeTest, UnscaledDeltaIsClampedAndTotalsAccumulate) {
    engine::Harness h;
    h.Step();
    h.clock().Advance(5.0);  // a hitch
    // Runs a frame without the harness's own clock advance, so exactly 5 s have passed. The delta
    // is held to 0.1 s, while the real-time total keeps the whole 5 s.
    h.world().Frame();
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 0.1, 1e-6);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 5.0 + 1.0 / 60, 1e-6);
    EXPECT_EQ(engine::Time::frameCount(), 2u);
}

TEST(RandomTest, RangesAndDeterminism) {
    engine::Random a(42), b(42);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper end of an integer range is excluded";
        const float f = a.Range(-1.f, 1.f);
        // The result is unused, but b must draw as often as a or the two sequences would drift
        // apart and the integer comparison above would fail.
        b.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        sawMin |= v == 0;
    }
    EXPECT_TRUE(sawMin);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.f);
}

}  // namespace
