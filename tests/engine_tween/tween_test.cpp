// Node tweens, loops, kills, time scale and speed-based durations.
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

TEST_F(TweenTest, MoveTakesItsFullDurationFromTheFrameAfterCreation) {
    Node* n = NewNode();
    Tween t = Tweens::LocalMoveX(n, 6.f, 1.f).SetEase(Ease::Linear);
    // Half of the 60 frames gives half of 6. After 59 frames the tween must still be running, and
    // the 60th ends it: the frame count is exact, with none lost or gained at the start.
    Step(30);
    EXPECT_NEAR(n->localPosition().x, 3.f, 1e-4f);
    Step(29);
    EXPECT_TRUE(t.IsActive());
    Step(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(n->localPosition().x, 6.f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Node* n = NewNode();
    Tweens::LocalMove(n, {4, 0, 0}, 1.f);
    Step(30);
    EXPECT_NEAR(n->localPosition().x, 3.f, 1e-3f);  // 4 * OutQuad(0.5)
}

// A plain move (default ease, no callbacks) runs on a path of its own, loop ends included; another
// ease without callbacks takes a second one, and a move with a callback the general one. All must
// follow their ease on every axis, forwards and back in a yoyo, loop after loop.
TEST_F(TweenTest, PlainLinearAndObservedMovesAgreeThroughAYoyo) {
    // The axes differ in start, distance and direction (+4, -4, +10), so mixing them up in any of
    // the update paths would show.
    const glm::vec3 from{1.f, 2.f, -3.f}, to{5.f, -2.f, 7.f};
    Node* plain = NewNode("plain");
    Node* linear = NewNode("linear");
    Node* observed = NewNode("observed");
    for (Node* n : {plain, linear, observed}) n->SetLocalPosition(from);
    Tweens::LocalMove(plain, to, 2.f).SetLoops(-1, LoopType::Yoyo);
    Tweens::LocalMove(linear, to, 2.f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    int updates = 0;
    Tweens::LocalMove(observed, to, 2.f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++updates; });
    // A yoyo runs the ease itself backwards, so the way back is found by easing the mirrored
    // progress. A quarter into the return that is outQuad(0.75) = 0.9375, not 1 - outQuad(0.25) =
    // 0.5625.
    const auto outQuad = [](float t) { return 1.f - (1.f - t) * (1.f - t); };
    struct Sample {
        double at;       // seconds after the start
        float progress;  // through the loop, in the direction it runs
    };
    double now = 0.0;
    // A loop lasts 2 s. At 2.5 s the second loop is a quarter through and runs back, so the
    // progress is 0.75. At 21.5 s ten loops are over and the eleventh runs forwards at 1.5 / 2 =
    // 0.75; at 22.5 s the twelfth runs back at the same value.
    for (const Sample& c : {Sample{0.5, 0.25f}, Sample{1.5, 0.75f}, Sample{2.5, 0.75f}, Sample{3.5, 0.25f},
                            Sample{4.5, 0.25f}, Sample{21.5, 0.75f}, Sample{22.5, 0.75f}}) {
        // Sample times count from the start, so only the difference to the previous one is
        // stepped.
        StepSeconds(c.at - now);
        now = c.at;
        const glm::vec3 expected = from + (to - from) * outQuad(c.progress);
        const glm::vec3 expectedLinear = from + (to - from) * c.progress;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(plain->localPosition()[axis], expected[axis], 1e-4f) << "plain, at " << c.at << " s, axis " << axis;
            EXPECT_NEAR(linear->localPosition()[axis], expectedLinear[axis], 1e-4f) << "linear, at " << c.at << " s";
            EXPECT_NEAR(observed->localPosition()[axis], expected[axis], 1e-4f) << "observed, at " << c.at << " s";
        }
    }
    EXPECT_GT(updates, 0);
}

TEST_F(TweenTest, WorldMoveUnderAMovedParentAndAxisMovesKeepOtherAxes) {
    Node* parent = NewNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    Node* child = Node::Create("child", parent);
    child->SetLocalPosition({1, 5, 7});
    // The child starts at world (11, 5, 7). Reaching the world origin under a parent at x = 10
    // takes a local x of -10, which is checked below.
    Tweens::Move(child, {0, 0, 0}, 0.5f);
    Node* other = NewNode("other");
    other->SetPosition({1, 2, 3});
    Tweens::MoveY(other, -2.f, 0.5f);
    StepSeconds(0.5);
    EXPECT_NEAR(glm::length(child->position()), 0.f, 1e-4f);
    EXPECT_NEAR(child->localPosition().x, -10.f, 1e-4f);
    EXPECT_NEAR(other->position().x, 1.f, 1e-5f);
    EXPECT_NEAR(other->position().y, -2.f, 1e-5f);
    EXPECT_NEAR(other->position().z, 3.f, 1e-5f);
}

// Every move and single-axis tween, through a yoyo: the axes it drives at the eased value forwards
// and back, the others untouched, on a root and under a moved parent (where world axes go through
// the parent), with and without a callback at each loop's end. Plain moves run on a path of their
// own; the callbacks must still fire there.
TEST_F(TweenTest, MovesAndSingleAxisTweensFollowTheirEaseOnTheirAxesOnly) {
    using Make = Tween (*)(Node*, float, float);
    // One signature for all makers lets the table hold plain function pointers. The two lambdas
    // capture nothing, so they convert to that type, and they spread the single end value over all
    // three axes.
    struct Case {
        const char* name;
        Make make;
        int axis;  // -1: all three
        bool world, scale;
    };
    const Case cases[] = {
        {"LocalMoveX", &Tweens::LocalMoveX, 0, false, false}, {"LocalMoveY", &Tweens::LocalMoveY, 1, false, false},
        {"LocalMoveZ", &Tweens::LocalMoveZ, 2, false, false}, {"MoveX", &Tweens::MoveX, 0, true, false},
        {"MoveY", &Tweens::MoveY, 1, true, false},            {"MoveZ", &Tweens::MoveZ, 2, true, false},
        {"ScaleX", &Tweens::ScaleX, 0, false, true},          {"ScaleY", &Tweens::ScaleY, 1, false, true},
        {"ScaleZ", &Tweens::ScaleZ, 2, false, true},
        {"LocalMove", [](Node* n, float to, float d) { return Tweens::LocalMove(n, glm::vec3(to), d); }, -1, false, false},
        {"Move", [](Node* n, float to, float d) { return Tweens::Move(n, glm::vec3(to), d); }, -1, true, false},
    };
    const glm::vec3 start{1.f, 2.f, 3.f};
    struct Sample {
        double at;
        float eased;  // OutQuad of the progress in the direction the loop runs
        int ends;     // loop ends passed
    };
    // OutQuad(0.25) = 0.4375 and OutQuad(0.75) = 0.9375. With loops of 1 s, 1.25 s is a quarter
    // into the way back, hence 0.75 of the way, and 2.25 s is a quarter into a forward loop again.
    const Sample samples[] = {{0.25, 0.4375f, 0}, {1.25, 0.9375f, 1}, {2.25, 0.4375f, 2}};
    for (const bool parented : {false, true}) {
        for (const bool called : {false, true}) {
            for (const Case& c : cases) {
                // Two placements, two callback settings and eleven makers give 44 runs through the
                // same checks, so a failure needs the combination in its message.
                SCOPED_TRACE(std::string(c.name) + (parented ? " under a parent" : " on a root") +
                             (called ? ", called at loop ends" : ""));
                Node* parent = NewNode("parent");
                parent->SetLocalPosition({10.f, 20.f, 30.f});
                Node* n = parented ? Node::Create("n", parent) : NewNode();
                n->SetLocalPosition(start);
                n->SetLocalScale(start);
                // Reads the value in the space the tween drives. Under the parent, MoveY starts
                // from the world y of 2 + 20 = 22, so at 0.25 s it should be at 22 + (11 - 22) *
                // 0.4375 = 17.1875.
                const auto read = [&] { return c.scale ? n->localScale() : c.world ? n->position() : n->localPosition(); };
                const glm::vec3 before = read();
                const float to = 11.f;  // every axis of the end point
                Tween t = c.make(n, to, 1.f).SetLoops(-1, LoopType::Yoyo);
                int ends = 0;
                if (called) t.OnStepComplete([&] { ++ends; });
                double now = 0.0;
                for (const Sample& at : samples) {
                    StepSeconds(at.at - now);
                    now = at.at;
                    glm::vec3 want = before;
                    // Only the driven axes move from their start value; the others keep it, so a
                    // tween that writes a foreign axis fails here.
                    for (int a = 0; a < 3; ++a)
                        if (c.axis < 0 || a == c.axis) want[a] += (to - before[a]) * at.eased;
                    for (int a = 0; a < 3; ++a) EXPECT_NEAR(read()[a], want[a], 1e-4f) << "axis " << a << ", at " << at.at;
                    if (called) EXPECT_EQ(ends, at.ends) << "at " << at.at;
                }
                // The loops are endless, so the tween has to be killed before the next
                // combination; its callback also refers to the counter of this pass. A parented
                // node goes with its parent and is destroyed separately only when it is a root.
                // The extra frame lets the destruction take place.
                t.Kill();
                world.Destroy(parent);
                if (!parented) world.Destroy(n);
                Step();
            }
        }
    }
}

TEST_F(TweenTest, ScaleAndValueAccessors) {
    Node* n = NewNode();
    Tweens::Scale(n, 2.f, 0.5f).SetEase(Ease::Linear);
    int counter = 0;
    // Accessor tweens read their start through the getter and write through the setter, so any
    // variable can be driven. The int case has to round on each write, while Value below gets its
    // start as an argument and needs no getter.
    Tweens::To([&] { return counter; }, [&](int v) { counter = v; }, 10, 1.f).SetEase(Ease::Linear);
    glm::vec4 colour{1, 1, 1, 1};
    Tweens::To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1, 0, 0, 0), 1.f)
        .SetEase(Ease::Linear);
    // Starts outside the range 0 to 1, so the checks can only pass if the setter was called.
    float fill = -1.f;
    Tweens::Value(0.f, 1.f, 1.f, [&](float v) { fill = v; }).SetEase(Ease::Linear);
    // 15 frames are 0.25 s: half of the scale tween's 0.5 s but a quarter of the others' 1 s.
    // Green and alpha fall from 1 to 0 and so stand at 0.75.
    Step(15);
    EXPECT_NEAR(n->localScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(counter, 3);  // 2.5 rounded to even
    EXPECT_NEAR(colour.g, 0.75f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    EXPECT_NEAR(fill, 0.25f, 1e-4f);
    StepSeconds(1);
    EXPECT_EQ(n->localScale(), glm::vec3(2.f));
    EXPECT_EQ(counter, 10);
    EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(fill, 1.f);
}

TEST_F(TweenTest, LoopCountsAndFinalValues) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        double at;        // seconds after start (1 s per loop)
        float value;      // x at that time
        bool active;
        int stepCompletes;
    };
    // Restart begins each loop at 0, yoyo turns round, and incremental goes on from where the last
    // loop ended. So 2.5 s give 2.5 for incremental, with two loops done and half of the third.
    // After 10.25 s an endless yoyo has ten loops behind it and runs forwards again at 0.25.
    const Case cases[] = {
        {"restart mid second loop", 3, LoopType::Restart, 1.5, 0.5f, true, 1},
        {"restart end", 3, LoopType::Restart, 3.0, 1.f, false, 3},
        {"yoyo going back", 2, LoopType::Yoyo, 1.25, 0.75f, true, 1},
        {"yoyo even count ends at start", 2, LoopType::Yoyo, 2.0, 0.f, false, 2},
        {"yoyo odd count ends at end", 3, LoopType::Yoyo, 3.0, 1.f, false, 3},
        {"incremental end", 3, LoopType::Incremental, 3.0, 3.f, false, 3},
        {"incremental mid third loop", 3, LoopType::Incremental, 2.5, 2.5f, true, 2},
        {"infinite yoyo keeps going", -1, LoopType::Yoyo, 10.25, 0.25f, true, 10},
        {"infinite restart keeps going", -1, LoopType::Restart, 7.5, 0.5f, true, 7},
    };
    for (const Case& c : cases) {
        Node* n = NewNode(c.name);
        // The counter belongs to this pass of the loop and the callback holds it by reference. The
        // kill at the end of the pass keeps tweens that are still running from counting into a
        // variable that is gone.
        int steps = 0;
        Tween t = Tweens::LocalMoveX(n, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] {
            ++steps;
        });
        StepSeconds(c.at);
        EXPECT_NEAR(n->localPosition().x, c.value, 1e-3f) << c.name;
        EXPECT_EQ(t.IsActive(), c.active) << c.name;
        EXPECT_EQ(steps, c.stepCompletes) << c.name;
        t.Kill();
    }
}

TEST_F(TweenTest, KillLeavesTheValueAndFiresOnlyOnKill) {
    Node* n = NewNode();
    std::vector<std::string> log;
    Tween t = Tweens::LocalMoveX(n, 1.f, 1.f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    // Half of the move is done at the kill. The 60 frames that follow would have finished it, so
    // they show that neither the value nor the completion callback is touched any more.
    Step(30);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Step(60);
    EXPECT_NEAR(n->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    t.Kill(true);  // inert handle: nothing happens
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndEvenDuringTheDelay) {
    Node* n = NewNode();
    std::vector<std::string> log;
    Tween t = Tweens::LocalMoveX(n, 2.f, 1.f)
                  .SetDelay(1.f)
                  .SetLoops(3, LoopType::Yoyo)
                  .OnStart([&] { log.push_back("start"); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    // Only about 0.17 s of the 1 s delay have passed. The tween has not started, so the completing
    // kill must first fire OnStart before it completes and reports the kill.
    Step(10);
    t.Kill(true);
    EXPECT_FLOAT_EQ(n->localPosition().x, 2.f);  // three yoyo loops end at the end value
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillCompleteOfAnEndlessLoopEndsTheCurrentLoop) {
    Node* n = NewNode();
    Tween t = Tweens::LocalMoveX(n, 1.f, 1.f).SetLoops(-1, LoopType::Yoyo);
    StepSeconds(1.5);  // in the second loop, running back
    // An endless tween has no last loop to jump to, so the current one is finished. It is the
    // second loop of a yoyo, which runs back and therefore ends at the start value 0.
    t.Kill(true);
    EXPECT_FLOAT_EQ(n->localPosition().x, 0.f);
}

TEST_F(TweenTest, FinishedHandleNeverTouchesTheTweenThatReusesItsSlot) {
    Node* n = NewNode();
    Tween first = Tweens::LocalMoveX(n, 1.f, 0.1f);
    StepSeconds(0.2);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tweens::LocalMoveY(n, 1.f, 1.f);
    // Calls through the finished handle must do nothing, even if the store has given its place to
    // the second tween.
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first == second);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Node* a = NewNode("a");
    Node* b = NewNode("b");
    Tween a1 = Tweens::LocalMoveX(a, 1.f, 1.f);
    Tween a2 = Tweens::Scale(a, 2.f, 1.f);
    Tween b1 = Tweens::LocalMoveX(b, 1.f, 1.f);
    // A target need not be a node: the address of any object can serve as the key by which tweens
    // are later found and killed.
    struct Owner {
        int x = 0;
    } owner;
    Tween v = Tweens::DelayedCall(1.f, [] {}).SetTarget(&owner);
    Step(6);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The return value counts the tweens stopped, here the move and the scale. The later
    // completing kill of b also jumps to the end value, and a repeated kill of a finds nothing and
    // returns 0.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_TRUE(b1.IsActive());
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    EXPECT_FLOAT_EQ(b->localPosition().x, 1.f);
    EXPECT_EQ(Tweens::Kill(&owner), 1);
    EXPECT_FALSE(v.IsActive());
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(TweenTest, KillByTargetTakesTheWholeSequenceHoldingIt) {
    Node* card = NewNode("card");
    Node* other = NewNode("other");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(card, 1.2f, 0.2f)).Append(Tweens::Scale(other, 1.f, 0.1f));
    Step(3);
    // Counts 1 because the sequence is stopped as a whole, not tween by tween. The scale of the
    // other node, which has not begun after 3 frames, goes with it.
    EXPECT_EQ(Tweens::Kill(card), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Holds a plain float that a tween drives through accessor lambdas, standing for a component whose
// memory goes away with its node.
class Probe : public Component {
public:
    ENGINE_COMPONENT(Probe)
    float value = 0.f;
};

TEST_F(TweenTest, DestroyedTargetStopsItsTweensSilently) {
    Node* n = NewNode();
    Probe* probe = NewNode("probe")->AddComponent<Probe>();
    bool completed = false;
    Tween t = Tweens::LocalMoveX(n, 1.f, 1.f).OnComplete([&] { completed = true; });
    // The lambdas hold a bare pointer, from which the tween cannot learn when the component dies.
    // SetTarget ties it to the component's life, so the accessors are no longer called once that
    // is freed.
    Tween v = Tweens::To([probe] { return probe->value; }, [probe](float x) { probe->value = x; }, 1.f, 1.f)
                  .SetTarget(probe);
    Step(5);
    Destroy(n);
    Destroy(probe->node());
    Step(2);  // freed at the end of the first frame, noticed in the next
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(v.IsActive());
    StepSeconds(1);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, PauseAndPlay) {
    Node* n = NewNode();
    Tween t = Tweens::LocalMoveX(n, 1.f, 1.f).SetEase(Ease::Linear);
    Step(30);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Paused frames do not count towards the duration: 30 before and 30 after the pause make up
    // the full 60. Play by target returns how many tweens it resumed.
    Step(30);
    EXPECT_NEAR(n->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(Tweens::Play(n), 1);
    Step(30);
    EXPECT_FLOAT_EQ(n->localPosition().x, 1.f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    Node* scaled = NewNode("scaled");
    Node* real = NewNode("real");
    Tweens::LocalMoveX(scaled, 1.f, 1.f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(real, 1.f, 1.f).SetEase(Ease::Linear).SetUnscaled();
    bool timerFired = false, realTimerFired = false;
    Tweens::DelayedCall(0.5f, [&] { timerFired = true; });
    Tweens::DelayedCall(0.5f, [&] { realTimerFired = true; }).SetUnscaled();
    Step(15);
    Time::SetTimeScale(0.f);
    // With the scale at 0 only unscaled time advances: 15 + 30 frames bring the real move to 0.75
    // and its timer past 0.5 s. The scaled pair stays at 0.25 s.
    Step(30);
    EXPECT_NEAR(scaled->localPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(real->localPosition().x, 0.75f, 1e-4f);
    EXPECT_FALSE(timerFired);
    EXPECT_TRUE(realTimerFired);
    Time::SetTimeScale(2.f);
    // 15 frames at double speed add 0.5 s to the 0.25 s already run, which also carries the scaled
    // timer past its 0.5 s.
    Step(15);
    EXPECT_NEAR(scaled->localPosition().x, 0.75f, 1e-4f);
    EXPECT_TRUE(timerFired);
}

TEST_F(TweenTest, OwnTimeScaleAndUnscaledSwitchApplyWhileRunning) {
    Node* n = NewNode();
    Tween t = Tweens::LocalMoveX(n, 1.f, 1.f).SetEase(Ease::Linear);
    Step(15);
    // The tween's own scale changes only how fast time is added, not what has already run: 0.25 +
    // 15 * 2 / 60 = 0.75. After the switch to unscaled, 6 frames add 0.1 although the global scale
    // is 0.
    t.SetTimeScale(2.f);
    Step(15);
    EXPECT_NEAR(n->localPosition().x, 0.75f, 1e-4f);
    t.SetTimeScale(1.f).SetUnscaled();
    Time::SetTimeScale(0.f);
    Step(6);
    EXPECT_NEAR(n->localPosition().x, 0.85f, 1e-4f);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistanceAtStart) {
    Node* n = NewNode();
    n->SetLocalPosition({2, 0, 0});
    Tween t = Tweens::LocalMove(n, {2, 6, 8}, 5.f).SetSpeedBased().SetEase(Ease::Linear);  // 10 units at 5/s
    // The distance is measured when the tween starts, so the duration reads 10 / 5 = 2 s only
    // after a first frame.
    Step(1);
    EXPECT_FLOAT_EQ(t.Duration(), 2.f);
    StepSeconds(1);
    // 61 frames have run, one more than a second: 6 * 61 / 120 = 3.05. The same extra frame makes
    // the last 0.1 s below enough to pass the 2 s.
    EXPECT_NEAR(n->localPosition().y, 3.f + 0.05f, 1e-3f);
    StepSeconds(0.9);
    EXPECT_TRUE(t.IsActive());
    StepSeconds(0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(n->localPosition(), glm::vec3(2, 6, 8));

    float remain = 5.f;
    // Speed works on plain values too: 5 units at 2 per second take 2.5 s. After 1.5 s the value
    // is 3, which leaves 2.
    Tween cool = Tweens::Value(0.f, 5.f, 2.f, [&](float v) { remain = 5.f - v; }).SetSpeedBased().SetEase(Ease::Linear);
    StepSeconds(1.5);
    EXPECT_NEAR(remain, 2.f, 1e-3f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(remain, 0.f);
    EXPECT_FALSE(cool.IsActive());
}

TEST_F(TweenTest, RelativeEndValueAndDelay) {
    Node* n = NewNode();
    n->SetLocalPosition({1, 1, 0});
    Tween t = Tweens::LocalMoveX(n, 2.f, 0.5f).SetRelative().SetDelay(0.5f);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(n->localPosition().x, 1.f);
    n->SetLocalPosition({5, 1, 0});  // the start value is read when the delay is over
    // One second in all covers delay and move. The relative end is 5 + 2 = 7; a start value read
    // at creation would have given 3.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(n->localPosition().x, 7.f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RotationShortWayAndTheLongWayRound) {
    Node* fast = NewNode("fast");
    Node* longWay = NewNode("long");
    Node* spin = NewNode("spin");
    // Angles are read back between 0 and 360, so the two turns to -270 both end at 90 and can only
    // be told apart on the way.
    Tweens::LocalRotate(fast, {0, 0, -270}, 1.f).SetEase(Ease::Linear);
    Tweens::LocalRotate(longWay, {0, 0, -270}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tweens::LocalRotate(spin, {0, 0, 720}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(fast->localEulerAngles().z, 45.f, 0.05f);      // -270 is +90 the short way
    EXPECT_NEAR(longWay->localEulerAngles().z, 225.f, 0.05f);  // -135
    EXPECT_NEAR(spin->localEulerAngles().z, 0.f, 0.05f);       // 360: one full turn so far
    Step(7);  // 37/60 s: 444 degrees
    EXPECT_NEAR(spin->localEulerAngles().z, 84.f, 0.05f);
    Step(23);
    EXPECT_NEAR(fast->localEulerAngles().z, 90.f, 0.05f);
    EXPECT_NEAR(longWay->localEulerAngles().z, 90.f, 0.05f);
    EXPECT_NEAR(spin->localEulerAngles().z, 0.f, 0.05f);
}

TEST_F(TweenTest, BackSwingRotationOvershootsPastTheEnd) {
    Node* staff = NewNode();
    float minZ = 0.f;
    Tweens::LocalRotate(staff, {0, 0, -90}, 0.5f, RotateMode::FastBeyond360)
        .SetEase(Ease::OutBack)
        .OnUpdate([&] {
            float z = staff->localEulerAngles().z;
            // A swing to -95 reads back as 265. Shifting angles above 180 down by a full turn
            // makes it negative again, so the minimum can record the overshoot.
            if (z > 180.f) z -= 360.f;
            minZ = std::min(minZ, z);
        });
    StepSeconds(0.5);
    EXPECT_LT(minZ, -95.f);  // swung past the end
    EXPECT_NEAR(staff->localEulerAngles().z, 270.f, 0.05f);
}

TEST_F(TweenTest, CallbacksInOrder) {
    Node* n = NewNode();
    std::vector<std::string> log;
    // Drops a repeat of the last entry, since updates come every frame and their number is of no
    // interest. The loop ends are logged directly so that each one counts.
    auto note = [&](const char* what) {
        if (log.empty() || log.back() != what) log.push_back(what);
    };
    Tweens::LocalMoveX(n, 1.f, 0.25f)
        .SetDelay(0.5f)
        .SetLoops(2)
        .OnStart([&] { note("start"); })
        .OnUpdate([&] { note("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { note("complete"); })
        .OnKill([&] { note("kill"); });
    StepSeconds(0.45);
    EXPECT_TRUE(log.empty());  // nothing during the delay
    StepSeconds(1);
    // The delay and both loops take 1 s together and 1.45 s have passed. OnStart fires once, not
    // once per loop, and the last loop end is reported before the completion.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "step", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Node* n = NewNode();
    // Declared before the tween is made, so the callback can reach the handle by reference and
    // kill the tween from inside its own update.
    Tween self;
    int updates = 0;
    self = Tweens::LocalMoveX(n, 1.f, 1.f).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    // A chain: each completion starts the next move of the same node.
    int legs = 0;
    Node* m = NewNode("m");
    // The function refers to itself by reference, so it has to live as long as the chain runs.
    // Four completions are counted, but only the first three start another move, to 1, 2 and 3, so
    // the node ends at y = 3.
    std::function<void()> next = [&] {
        if (++legs < 4) Tweens::LocalMoveY(m, static_cast<float>(legs), 0.1f).OnComplete(next);
    };
    Tweens::LocalMoveY(m, 0.f, 0.1f).OnComplete(next);
    for (int i = 0; i < 200; ++i) Tweens::DelayedCall(0.05f, [] {});  // grow the store during the chain
    StepSeconds(1);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(legs, 4);
    EXPECT_FLOAT_EQ(m->localPosition().y, 3.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Builds its own clock and world rather than use the fixture, because the world has to be gone
// while the handle still exists.
TEST(TweenHandle, OutlivesItsWorld) {
    Tween kept;
    {
        // The world keeps using the clock by pointer, so the clock is declared first and destroyed
        // last.
        VirtualClock clock;
        World world(&clock);
        Node* n = Node::Create("n");
        kept = Tweens::LocalMoveX(n, 1.f, 1.f).OnKill([] {});
        clock.Advance(0.1);
        world.Frame();
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // With its world gone the handle is inert: killing it and chaining setters on it must do
    // nothing and must not crash.
    kept.Kill();
    kept.SetEase(Ease::Linear).SetLoops(3);
}
