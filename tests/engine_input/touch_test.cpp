// Touches: phases frame by frame, the mouse as one touch, finger ids, cancelling, keys, and the
// scripted source the tests and the autoplay bot drive.
#include <gtest/gtest.h>

#include <vector>

#include "engine/harness/Harness.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

// Each test queues events with Push, runs a frame with h.Step(), then reads the static Input
// calls. Events show up in Input only once a frame has run; CancelAll is the exception and is read
// back directly.
class TouchTest : public ::testing::Test {
protected:
    TouchTest() : input(InputService::Of(h.world())), script(h.world()) {}
    void Push(InputEvent::Kind k, int64_t pointer, glm::vec2 p) { input.Push({k, pointer, p}); }
    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> out;
        for (auto& t : Input::touches()) out.push_back(t.phase);
        return out;
    }
    // Declaration order matters: input and script are both built from h.world(), so h has to come
    // first. It is also destroyed last, after the objects that refer to its world.
    Harness h;
    InputService& input;
    ScriptedInput script;
};

using P = TouchPhase;
using K = InputEvent::Kind;

TEST_F(TouchTest, PhasesFrameByFrame) {
    Push(K::PointerDown, 5, {10, 20});
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
    Push(K::PointerMove, 5, {15, 20});
    Push(K::PointerMove, 5, {30, 25});  // moves within a frame merge
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Moved);
    // The delta spans the whole frame: (30, 25) minus last frame's (10, 20) gives (20, 5).
    // Measured from the last event alone, at (15, 20), it would be (15, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 5));
    // rawPosition stays at the point where the touch went down, whatever the moves since.
    EXPECT_EQ(Input::GetTouch(0).rawPosition, glm::vec2(10, 20));
    Push(K::PointerUp, 5, {30, 25});
    h.Step();
    EXPECT_EQ(Phases(), (std::vector<P>{P::Ended}));
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, PressAndReleaseInOneFrameIsStillSeenBeganThenEnded) {
    Push(K::PointerDown, 1, {100, 100});
    Push(K::PointerUp, 1, {100, 100});
    // Both events are already queued here, yet the release is held back a frame. Code that polls
    // once a frame would otherwise miss the Began of a quick tap.
    h.Step();
    EXPECT_EQ(Phases(), (std::vector<P>{P::Began}));
    h.Step();
    EXPECT_EQ(Phases(), (std::vector<P>{P::Ended}));
    h.Step();
    EXPECT_TRUE(Phases().empty());
}

TEST_F(TouchTest, MouseIsOneTouchAndFingersGetSmallReusedIds) {
    Push(K::MouseMove, InputEvent::kMousePointer, {50, 60});
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0) << "a hovering mouse is no touch";
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 60));
    Push(K::PointerDown, InputEvent::kMousePointer, {50, 60});
    Push(K::PointerDown, 9001, {300, 300});  // a finger with a large platform id
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Ids are given in order of arrival: the mouse went down first and gets 0, the finger gets 1
    // in place of its platform id 9001.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Push(K::MouseMove, InputEvent::kMousePointer, {70, 60});  // dragging the mouse moves its touch
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Moved);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Push(K::PointerUp, InputEvent::kMousePointer, {70, 60});
    // Two frames: the first still lists the mouse touch as Ended, the second drops it and leaves
    // only the finger.
    h.Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Id 0 is free again while 1 is still held, so the new finger takes 0 and is listed ahead of
    // the older touch.
    Push(K::PointerDown, 42, {1, 1});
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "the freed id is handed out again";
}

TEST_F(TouchTest, FocusLossCancelsEveryTouch) {
    Push(K::PointerDown, 1, {1, 1});
    Push(K::PointerDown, 2, {2, 2});
    h.Step();
    input.CancelAll();
    // No Step before this check: CancelAll changes the phases at once. The next frame then removes
    // the touches, as it does after Ended.
    EXPECT_EQ(Phases(), (std::vector<P>{P::Canceled, P::Canceled}));
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    Push(K::PointerMove, 1, {5, 5});  // late events of a cancelled touch are ignored
    Push(K::PointerUp, 1, {5, 5});
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, KeysReportEdgesOnce) {
    // One KeyPress covers two frames: down in the first, up in the second. GetKey is already false
    // in the frame that reports GetKeyUp.
    script.KeyPress(Key::Escape);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(TouchTest, ScriptedDragRunsOnItsFrames) {
    // Four move steps take six frames: one for the press at x = 0, four moves of 100 / 4 = 25
    // each, and one for the release, which repeats x = 100.
    const int end = script.Drag({0, 0}, {100, 0}, 4);
    EXPECT_EQ(end, 6);
    std::vector<P> phases;
    std::vector<float> xs;
    for (int i = 0; i < end; ++i) {
        h.Step();
        // Frames without a touch are skipped, so a late start or an early end would show as a list
        // shorter than six.
        if (Input::touchCount()) {
            phases.push_back(Input::GetTouch(0).phase);
            xs.push_back(Input::GetTouch(0).position.x);
        }
    }
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Moved, P::Ended}));
    EXPECT_EQ(xs, (std::vector<float>{0, 25, 50, 75, 100, 100}));
    EXPECT_TRUE(script.idle());
}

TEST_F(TouchTest, WheelTurnsAddUpWithinAFrameAndLastOneFrame) {
    InputEvent up;
    up.kind = K::Wheel;
    up.wheel = 1.f;
    InputEvent sideways;
    sideways.kind = K::Wheel;
    sideways.wheelX = -0.5f;
    // The two axes add up apart from each other: 1 + 1 = 2 upright, and -0.5 sideways from the
    // third event.
    input.Push(up);
    input.Push(up);
    input.Push(sideways);
    h.Step();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2.f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDeltaX(), -0.5f);
    h.Step();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDeltaX(), 0.f);
}

}  // namespace
