// Animator playback: events (order, several per frame, restarts, loops, state switches from an
// event), speed and time scale, the end of a state, keyframe tracks of every kind.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimLoader.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IAnimatable.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace {

using engine::Animator;
using engine::Node;

struct Recorder : engine::Component, engine::AnimationEventReceiver {
    ENGINE_COMPONENT(Recorder)
    std::vector<std::string> got;
    std::function<void(const std::string&, const std::string&)> onEvent;
    void OnAnimationEvent(const std::string& f, const std::string& a) override {
        got.push_back(a.empty() ? f : f + ":" + a);
        if (onEvent) onEvent(f, a);
    }
};

struct FakeSprite : engine::Component, engine::IAnimatable {
    ENGINE_COMPONENT(FakeSprite)
    glm::vec4 color{1.f};
    std::string sprite;
    int spriteSets = 0;
    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }
    void SetAnimatedSprite(const std::string& s) override {
        sprite = s;
        ++spriteSets;
    }
};

// Attack: events at 0, 0.05 (two), 0.08 and an end event at 0.5 (listed out of order: the loader
// sorts them); Walk loops with one event per lap. Frames are at most 0.1 s long.
const char* kController = R"({
  "default": "Idle",
  "states": [
    { "name": "Idle", "loop": true, "clip": { "length": 1, "tracks": [
        { "target": "body", "property": "position", "keys": [ { "t": 0, "v": [0, 0, 0] } ] } ] } },
    { "name": "Attack", "clip": { "length": 0.5,
        "tracks": [ { "target": "body", "property": "position",
                      "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 0.5, "v": [5, 0, 0] } ] } ],
        "events": [ { "t": 0.08, "function": "C" }, { "t": 0.0, "function": "Start" },
                    { "t": 0.05, "function": "A" }, { "t": 0.05, "function": "B", "arg": "x" },
                    { "t": 0.5, "function": "EndAnimEvent", "arg": "Attack" } ] } },
    { "name": "Walk", "loop": true, "clip": { "length": 0.5,
        "events": [ { "t": 0.25, "function": "Step" } ] } },
    { "name": "Hide", "clip": { "length": 1, "tracks": [
        { "target": "body", "property": "scale", "keys": [ { "t": 0, "v": [1, 1, 1] }, { "t": 1, "v": [0, 0, 0] } ] },
        { "target": "body", "property": "active", "keys": [ { "t": 0, "v": true }, { "t": 1, "v": false } ] } ] } }
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    engine::Harness h{1, 0.1};
    Node* root = nullptr;
    Node* body = nullptr;
    Animator* anim = nullptr;
    Recorder* rec = nullptr;

    void SetUp() override {
        root = Node::Create("model");
        body = Node::Create("body", root);
        anim = root->AddComponent<Animator>(engine::ParseAnimatorController(kController, "test.json"));
        rec = root->AddComponent<Recorder>();
    }
};

TEST_F(AnimatorTest, EventsFireOnceInOrderAcrossOneFrameAndAgainAfterRestart) {
    anim->Play("Attack", 0, 0.f);
    h.SetDt(0.1);  // one frame passes the events at 0, 0.05, 0.05 and 0.08
    h.Step();
    EXPECT_EQ(rec->got, (std::vector<std::string>{"Start", "A", "B:x", "C"}));
    h.Step(6);  // to the end and beyond: the end event once, nothing after
    EXPECT_EQ(rec->got.size(), 5u);
    EXPECT_EQ(rec->got.back(), "EndAnimEvent:Attack");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);

    rec->got.clear();
    anim->Play("Attack", 0, 0.f);
    h.SetDt(1.0 / 60);
    h.StepSeconds(0.6);
    EXPECT_EQ(rec->got, (std::vector<std::string>{"Start", "A", "B:x", "C", "EndAnimEvent:Attack"}));
}

TEST_F(AnimatorTest, RestartInTheMiddleReplaysFromTheStartTime) {
    anim->Play("Attack", 0, 0.f);
    h.SetDt(0.06);
    h.Step();  // Start, A, B
    anim->Play("Attack", 0, 0.f);
    h.Step();  // again from 0
    EXPECT_EQ(rec->got, (std::vector<std::string>{"Start", "A", "B:x", "Start", "A", "B:x"}));
    // A start part-way through fires only what lies from there on.
    rec->got.clear();
    anim->Play("Attack", 0, 0.16f);  // t = 0.08: C sits exactly at the start point
    h.Step(8);
    EXPECT_EQ(rec->got, (std::vector<std::string>{"C", "EndAnimEvent:Attack"}));
}

TEST_F(AnimatorTest, LoopingStateFiresEachLapIncludingSeveralLapsInOneFrame) {
    anim->Play("Walk", 0, 0.f);
    h.SetDt(0.1);
    h.Step(10);  // 1 s: laps end at 0.5 and 1.0, events at 0.25 and 0.75
    EXPECT_EQ(rec->got.size(), 2u);
    // A frame longer than a lap (frames are clamped to 0.1 s, so feed the animator directly).
    rec->got.clear();
    anim->Advance(1.3f);  // from 1.0 to 2.3: events at 1.25, 1.75, 2.25
    EXPECT_EQ(rec->got.size(), 3u);
    EXPECT_NEAR(anim->normalizedTime(), 2.3f / 0.5f, 1e-4);
}

TEST_F(AnimatorTest, LapBoundaryLandingExactlyStillFiresTheNextLapsStartEvent) {
    auto ctl = engine::ParseAnimatorController(
        R"({"states":[{"name":"L","loop":true,"clip":{"length":0.5,"events":[{"t":0,"function":"Zero"}]}}]})", "l.json");
    anim->SetController(ctl);
    anim->Play("L", 0, 0.f);
    anim->Advance(0.25f);  // fresh start: Zero
    anim->Advance(0.25f);  // lands on 0.5 exactly
    anim->Advance(0.25f);  // the second lap starts: Zero again
    anim->Advance(0.25f);  // lands on 1.0
    anim->Advance(0.01f);  // third lap
    EXPECT_EQ(rec->got, (std::vector<std::string>{"Zero", "Zero", "Zero"}));
}

TEST_F(AnimatorTest, FramesBetweenEventsFireNothingAndEveryEventStillFiresOnceGoingBackAndForth) {
    anim->Play("Walk", 0, 0.f);
    for (int i = 0; i < 60; ++i) anim->Advance(0.05f);  // 3 s in small steps: 6 laps, one Step each
    EXPECT_EQ(rec->got.size(), 6u);
    // Backwards past the last Step (at 2.75) and forwards over it again: it fires again, once.
    anim->SetSpeed(-1.f);
    anim->Advance(0.4f);  // 3.0 -> 2.6
    EXPECT_EQ(rec->got.size(), 6u) << "nothing fires going backwards";
    anim->SetSpeed(1.f);
    anim->Advance(0.1f);  // 2.6 -> 2.7
    EXPECT_EQ(rec->got.size(), 6u);
    anim->Advance(0.1f);  // 2.7 -> 2.8: over 2.75
    EXPECT_EQ(rec->got.size(), 7u);
    // A new state's events count from its own start, whatever the old state had reached.
    anim->Play("Attack", 0, 0.f);
    anim->Advance(0.01f);
    EXPECT_EQ(rec->got.back(), "Start");
}

TEST_F(AnimatorTest, SpeedZeroHoldsThePoseAndFiresNothing) {
    anim->Play("Attack", 0, 0.f);
    h.SetDt(0.05);
    h.Step(3);  // t = 0.15
    const auto held = body->localPosition();
    const auto got = rec->got;
    anim->SetSpeed(0.f);
    h.Step(30);
    EXPECT_EQ(body->localPosition(), held);
    EXPECT_EQ(rec->got, got);
    EXPECT_NEAR(anim->normalizedTime(), 0.3f, 1e-4);
    // A state started while held waits too, its start event included.
    anim->Play("Attack", 0, 0.f);
    h.Step(10);
    EXPECT_EQ(rec->got, got);
    anim->SetSpeed(2.f);
    h.SetDt(0.03);
    h.Step();  // 0.03 x 2 = 0.06: Start, A, B
    EXPECT_EQ(rec->got.size(), got.size() + 3);
}

TEST_F(AnimatorTest, PlaybackRunsOnScaledTimeUnlessUnscaled) {
    anim->Play("Attack", 0, 0.f);
    engine::Time::SetTimeScale(0.f);
    h.Step(10);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);
    EXPECT_TRUE(rec->got.empty());
    anim->SetUpdateUnscaled(true);
    h.Step(2);  // 0.2 s of real time
    EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-4);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(AnimatorTest, PlayAtTheEndAppliesTheEndPoseAtOnce) {
    anim->Play("Hide", 0, 1.f);
    EXPECT_EQ(anim->currentStateName(), "Hide");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);
    EXPECT_EQ(body->localScale(), glm::vec3(0.f));
    EXPECT_FALSE(body->activeSelf());
    h.Step(5);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);
    EXPECT_FALSE(body->activeSelf());
    // Restarting from the beginning shows it again.
    anim->Play("Hide", 0, 0.f);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(body->localScale(), glm::vec3(1.f));
}

TEST_F(AnimatorTest, EventThatSwitchesStateEndsTheOldStatesDelivery) {
    rec->onEvent = [&](const std::string& f, const std::string&) {
        if (f == "A") anim->Play("Idle", 0, 0.f);
    };
    anim->Play("Attack", 0, 0.f);
    h.SetDt(0.5);
    h.Step();
    EXPECT_EQ(rec->got, (std::vector<std::string>{"Start", "A"}));
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);  // the new state starts next frame
    h.SetDt(0.1);
    h.Step();
    EXPECT_NEAR(anim->normalizedTime(), 0.1f, 1e-4);
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenEnabledAndUnknownStatesChangeNothing) {
    h.Step();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->Play("NoSuchState");
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_TRUE(anim->HasState("Walk"));
    EXPECT_FALSE(anim->HasState("Walk", 1));
}

TEST_F(AnimatorTest, OnlyEnabledReceiversHearEvents) {
    auto* second = root->AddComponent<Recorder>();
    auto* off = root->AddComponent<Recorder>();
    off->SetEnabled(false);
    anim->Play("Attack", 0, 0.f);
    h.SetDt(0.02);
    h.Step();
    EXPECT_EQ(rec->got, (std::vector<std::string>{"Start"}));
    EXPECT_EQ(second->got, rec->got);
    EXPECT_TRUE(off->got.empty());
}

TEST_F(AnimatorTest, InstantiatedCopiesPlayOnTheirOwn) {
    anim->Play("Attack", 0, 0.f);
    Node* copy = engine::Instantiate(*root);
    auto* copyAnim = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    h.Step();
    EXPECT_EQ(copyAnim->currentStateName(), "Idle");  // the copy starts in its default state
    copyAnim->Play("Attack", 0, 0.f);
    h.Step();
    EXPECT_NEAR(copy->Find("body")->localPosition().x, 1.f, 1e-4);
    EXPECT_NEAR(body->localPosition().x, 2.f, 1e-4);
}

// The animator writes its targets through plain pointers while no node is freed. A freed target
// must be dropped, never written: nodes of one size come back from the allocator at the address just
// freed, so a stale pointer would move one of the nodes made after it.
TEST_F(AnimatorTest, FreedTargetIsDroppedNotWrittenThroughItsOldAddress) {
    anim->Play("Attack", 0, 0.f);
    h.Step();
    ASSERT_GT(body->localPosition().x, 0.f);
    h.world().DestroyImmediate(body);
    std::vector<Node*> later;
    for (int i = 0; i < 16; ++i) later.push_back(Node::Create("later", root));
    h.Step(3);
    for (Node* n : later) EXPECT_EQ(n->localPosition(), glm::vec3(0.f));
    EXPECT_EQ(anim->currentStateName(), "Attack");  // playback goes on without the part
}

// --- tracks -------------------------------------------------------------------------------------

struct TrackCase {
    const char* name;
    float time;
    glm::vec3 position, euler, scale;
    glm::vec4 color;
    const char* sprite;
    bool active;
};

TEST(AnimatorTracks, EveryPropertyLinearAndStepped) {
    engine::Harness h(1, 0.1);
    Node* root = Node::Create("rig");
    Node* arm = Node::Create("arm", Node::Create("body", root));
    Node* glow = Node::Create("glow", root);
    auto* look = arm->AddComponent<FakeSprite>();
    auto ctl = engine::ParseAnimatorController(R"({"states":[{"name":"S","clip":{"length":2,"tracks":[
        {"target":"body/arm","property":"position","keys":[{"t":0,"v":[0,0,3]},{"t":1,"v":[2,4,3]}]},
        {"target":"arm","property":"rotation","keys":[{"t":0,"v":[0,0,0]},{"t":2,"v":[0,0,270]}]},
        {"target":"arm","property":"scale","interpolation":"stepped",
         "keys":[{"t":0,"v":[1,1]},{"t":1,"v":[2,2]}]},
        {"target":"arm","property":"color","keys":[{"t":0,"v":[1,0,0,1]},{"t":2,"v":[0,0,1,0]}]},
        {"target":"arm","property":"sprite","keys":[{"t":0,"v":"open"},{"t":1.5,"v":"shut"}]},
        {"target":"glow","property":"active","keys":[{"t":0,"v":false},{"t":0.5,"v":true}]}
    ]}}]})", "rig.json");
    auto* anim = root->AddComponent<Animator>(ctl);
    arm->SetLocalScale({1, 1, 7});

    const TrackCase cases[] = {
        {"start", 0.f, {0, 0, 3}, {0, 0, 0}, {1, 1, 7}, {1, 0, 0, 1}, "open", false},
        {"quarter", 0.5f, {1, 2, 3}, {0, 0, 67.5f}, {1, 1, 7}, {0.75f, 0, 0.25f, 0.75f}, "open", true},
        {"stepped scale jumps at its key", 1.f, {2, 4, 3}, {0, 0, 135}, {2, 2, 7}, {0.5f, 0, 0.5f, 0.5f}, "open", true},
        {"after the last position key", 1.6f, {2, 4, 3}, {0, 0, 216}, {2, 2, 7}, {0.2f, 0, 0.8f, 0.2f}, "shut", true},
        {"end", 2.f, {2, 4, 3}, {0, 0, 270}, {2, 2, 7}, {0, 0, 1, 0}, "shut", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        anim->Play("S", 0, c.time / 2.f);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(arm->localPosition(), c.position, 1e-4f)));
        // 270 degrees reached the long way: compare as rotations.
        const glm::quat want = engine::EulerToQuat(c.euler);
        EXPECT_NEAR(std::abs(glm::dot(arm->localRotation(), want)), 1.f, 1e-4);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(arm->localScale(), c.scale, 1e-4f)));  // z kept
        EXPECT_TRUE(glm::all(glm::epsilonEqual(look->color, c.color, 1e-4f)));
        EXPECT_EQ(look->sprite, c.sprite);
        EXPECT_EQ(glow->activeSelf(), c.active);
    }
    // Sprites are set when they change, not every frame.
    anim->Play("S", 0, 0.f);
    const int sets = look->spriteSets;
    h.Step(5);
    EXPECT_EQ(look->spriteSets, sets);
}

// An animator samples each track with a cursor of its own (the key found last frame); whatever the
// cursor holds, the value is the one the plain search gives: keys sharing a time, stepped keys,
// times on a key, before the first and after the last.
TEST(AnimatorTracks, SamplingFromAnyCursorGivesTheSearchedValue) {
    engine::AnimTrack track;
    const float times[] = {0.f, 0.25f, 0.25f, 0.5f, 0.9f, 1.f};
    for (size_t k = 0; k < std::size(times); ++k) {
        engine::AnimKey key;
        key.time = times[k];
        key.value = glm::vec4(static_cast<float>(k * k));
        key.stepped = k == 3;
        track.keys.push_back(key);
    }
    for (float t = -0.1f; t <= 1.1f; t += 0.0125f) {
        for (const float at : {t, 0.25f, 0.5f}) {
            const glm::vec4 want = track.Sample(at);
            for (uint32_t start = 0; start < track.keys.size() + 2; ++start) {
                uint32_t cursor = start;
                EXPECT_EQ(track.Sample(at, &cursor), want) << "time " << at << ", cursor " << start;
                EXPECT_EQ(track.Sample(at, &cursor), want) << "again, time " << at << ", cursor " << start;
            }
        }
    }
}

TEST(AnimatorTracks, AlphaTrackKeepsTheColour) {
    engine::Harness h;
    Node* root = Node::Create("bar");
    auto* look = root->AddComponent<FakeSprite>();
    look->color = {0.2f, 0.4f, 0.6f, 1.f};
    auto* anim = root->AddComponent<Animator>(engine::ParseAnimatorController(
        R"({"states":[{"name":"Fade","clip":{"length":1,"tracks":[
            {"property":"alpha","keys":[{"t":0,"v":1},{"t":1,"v":0}]}]}}]})", "fade.json"));
    anim->Play("Fade", 0, 0.5f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(look->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f), 1e-5f)));
}

}  // namespace
