// Plain moves (default ease, no callbacks) skip the per-frame look at their node's lifetime while
// no node was freed: these cases free nodes at every point of the frame and expect the moves to stop
// without touching the freed node (the AddressSanitizer build checks the "without touching").
#include "TweenFixture.h"

using engine::Node;
using engine::Tween;
using engine::Tweens;

TEST_F(TweenTest, PlainMovesStopWhenTheirNodeIsFreedAtAnyPointOfTheFrame) {
    Node* before = NewNode("before");  // moved earlier in the update than the callback that frees it
    Tween moveBefore = Tweens::LocalMove(before, {1.f, 0.f, 0.f}, 1.f);
    Node* keeper = NewNode("keeper");
    Node* after = NewNode("after");  // freed by the callback, then reached in the same update
    Node* deferred = NewNode("deferred");
    Node* untouched = NewNode("untouched");
    int frame = 0;
    Tween killer = Tweens::LocalMove(keeper, {0.f, 1.f, 0.f}, 1.f).OnUpdate([&] {
        if (++frame == 10) {
            world.DestroyImmediate(before);
            world.DestroyImmediate(after);
        }
    });
    Tween moveAfter = Tweens::LocalMove(after, {1.f, 0.f, 0.f}, 1.f);
    Tween moveDeferred = Tweens::LocalMove(deferred, {1.f, 0.f, 0.f}, 1.f).SetLoops(-1, engine::LoopType::Yoyo);
    Tween moveUntouched = Tweens::LocalMove(untouched, {0.f, 0.f, 1.f}, 1.f);

    Step(5);
    Destroy(deferred);  // freed at the end of this frame
    Step();
    EXPECT_TRUE(moveDeferred.IsActive()) << "noticed in the frame after it was freed";
    Step();
    EXPECT_FALSE(moveDeferred.IsActive());

    Step(3);  // the callback frees two nodes in its tenth update
    EXPECT_FALSE(moveAfter.IsActive());
    Step();
    EXPECT_FALSE(moveBefore.IsActive());

    StepSeconds(1);
    EXPECT_FLOAT_EQ(untouched->localPosition().z, 1.f) << "moves of live nodes carry on to their end";
    EXPECT_FLOAT_EQ(keeper->localPosition().y, 1.f);
}
