// Sequences: placement on the time line, chained start values, loops and kills.
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

using namespace engine;

TEST_F(TweenTest, SequencePlacesTweensAndCallbacksInOrder) {
    Node* n = NewNode();
    std::vector<std::pair<std::string, int>> log;  // what started, in which frame
    int frame = 0;
    // The inner callback copies the text pointer, because the parameter is gone once this helper
    // returns. The log and the frame counter are held by reference, so the frame noted is the one
    // in which the callback fires.
    auto at = [&](const char* what) { return [&, what] { log.emplace_back(what, frame); }; };
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(n, 1.f, 0.5f).SetEase(Ease::Linear).OnStart(at("a")))  // 0.0 .. 0.5
        .Append(Tweens::LocalMoveX(n, 3.f, 0.5f).SetEase(Ease::Linear).OnStart(at("b")))  // 0.5 .. 1.0
        .Join(Tweens::Scale(n, 2.f, 0.25f).SetEase(Ease::Linear).OnStart(at("c")))  // 0.5 .. 0.75
        .AppendInterval(0.25f)                                                      // .. 1.25
        .AppendCallback(at("cb"))                                                   // 1.25
        .Insert(0.25f, Tweens::LocalMoveZ(n, 1.f, 0.25f).OnStart(at("d")))           // 0.25 .. 0.5
        .PrependInterval(0.5f);                                                     // all + 0.5
    s.OnComplete(at("done"));
    // The appended parts take 0.5 + 0.5 + 0.25 = 1.25 s and the prepended interval adds 0.5 s. The
    // joined and inserted tweens lie inside that span and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    for (frame = 1; frame <= 120; ++frame) {
        Step();
        if (frame == 75) {  // 1.25 s: 0.75 into the line: b is half way and started from where a ended
            EXPECT_NEAR(n->localPosition().x, 2.f, 1e-3f);
            EXPECT_FLOAT_EQ(n->localScale().x, 2.f);
            EXPECT_FLOAT_EQ(n->localPosition().z, 1.f);
        }
    }
    // The frame is (place on the line + 0.5 s) * 60, so d at 0.25 gives 45. Entries are ordered by
    // time, not by when they were added: d comes before b. At equal times b still precedes c, and
    // the callback at the very end precedes the completion.
    const std::vector<std::pair<std::string, int>> expected = {
        {"a", 30}, {"d", 45}, {"b", 60}, {"c", 60}, {"cb", 105}, {"done", 105}};
    EXPECT_EQ(log, expected);
    EXPECT_FLOAT_EQ(n->localPosition().x, 3.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PlacedTweensBelongToTheSequence) {
    Node* n = NewNode();
    Tween a = Tweens::LocalMoveX(n, 1.f, 0.5f);
    Sequence s = Tweens::NewSequence();
    s.Append(a).AppendInterval(1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // only the sequence runs on its own
    // Pausing the sequence must hold the placed tween too, since it has no run of its own.
    s.Pause();
    StepSeconds(1);
    EXPECT_EQ(n->localPosition().x, 0.f);
    s.Play();
    // Ten frames are about 0.17 s, so the placed tween is still in the middle of its 0.5 s when
    // the sequence is killed.
    Step(10);
    s.Kill();
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, SequenceRestartLoopsRewindAndYoyoPlaysBack) {
    Node* n = NewNode();
    int callbacks = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(n, 1.f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(n, 2.f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; });
    s.SetLoops(2);
    // A loop lasts 1 s, so this is 0.25 s into the second one, half way through the first move.
    // The value 0.5 needs that move to start from 0 again, not from the 2 where the first loop
    // ended.
    StepSeconds(1.25);  // second loop, a quarter in
    EXPECT_NEAR(n->localPosition().x, 0.5f, 1e-3f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(n->localPosition().x, 2.f);
    EXPECT_EQ(callbacks, 2);

    Node* m = NewNode("m");
    Sequence y = Tweens::NewSequence();
    y.Append(Tweens::LocalMoveX(m, 1.f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(m, 1.f, 0.5f).SetEase(Ease::Linear));
    y.SetLoops(2, LoopType::Yoyo);
    StepSeconds(1.25);  // playing back: y undone half way... x still at 1
    EXPECT_NEAR(m->localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(m->localPosition().x, 1.f, 1e-3f);
    // 2.25 s exceed the two loops of 1 s each. The way back undoes y first and then x, so both end
    // at 0.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(m->localPosition().x, 0.f);
    EXPECT_FLOAT_EQ(m->localPosition().y, 0.f);
    EXPECT_FALSE(y.IsActive());
}

TEST_F(TweenTest, SequenceKillWithCompleteRunsEverythingToTheEnd) {
    Node* n = NewNode();
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(n, 1.f, 0.5f).OnComplete([&] { log.push_back("a"); }))
        .AppendCallback([&] { log.push_back("cb"); })
        .Append(Tweens::LocalMoveX(n, 5.f, 0.5f).OnComplete([&] { log.push_back("b"); }));
    s.OnComplete([&] { log.push_back("seq"); });
    // Only 0.05 s pass, so the callback and the second move have not begun. The completing kill
    // has to run them in line order, with the sequence's own completion last.
    Step(3);
    s.Kill(true);
    EXPECT_FLOAT_EQ(n->localPosition().x, 5.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "cb", "b", "seq"}));
}

TEST_F(TweenTest, SequenceSkipsAPlacedTweenWhoseNodeIsGone) {
    Node* gone = NewNode("gone");
    Node* kept = NewNode("kept");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(gone, 1.f, 0.5f)).Join(Tweens::LocalMoveX(kept, 1.f, 0.5f));
    Step(5);
    // Both moves are about 0.08 s into their 0.5 s here. Losing one node must neither stop its
    // joined neighbour nor keep the sequence from finishing.
    Destroy(gone);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(kept->localPosition().x, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, DelayedCallAndPlacingTweensThatAlreadyRun) {
    bool fired = false;
    Tween d = Tweens::DelayedCall(0.5f, [&] { fired = true; });
    // 0.5 s are 30 frames, so the call is still due after 29 and fires on the next.
    Step(29);
    EXPECT_FALSE(fired);
    Step(1);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(d.IsActive());

    Node* n = NewNode();
    Tween running = Tweens::LocalMoveX(n, 1.f, 1.f);
    Step(2);
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so it has to be taken out again before that vector goes
    // out of scope.
    SetLogSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    Sequence s = Tweens::NewSequence();
    s.Append(running);  // refused: it already runs on its own
    SetLogSink({});
    EXPECT_FLOAT_EQ(s.Duration(), 0.f);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(running.IsActive());
}
