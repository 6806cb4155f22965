// When the browser build copies the profile to persistent storage: after commits at most once a
// second, at once when the page is hidden or closed, never two copies at a time, and a refused
// storage told to the player once per run of failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/web/StorageSync.h"

namespace {

using engine::web::StorageSync;

struct SyncFixture : ::testing::Test {
    int started = 0;
    StorageSync sync{[this] { ++started; }};
    std::uint64_t commits = 0;

    void Commit(double now) { sync.AfterFrame(now, ++commits); }
    std::string Done(double now, bool ok, const std::string& error = {}) { return sync.SyncDone(now, ok, error); }
};

TEST_F(SyncFixture, FramesWithoutCommitsNeverCopy) {
    for (int i = 0; i < 100; ++i) sync.AfterFrame(i * 0.1, 0);
    sync.Flush(11.0, 0);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(sync.pending());
}

TEST_F(SyncFixture, CommitsWithinASecondShareOneCopy) {
    Commit(0.0);
    EXPECT_EQ(started, 1);  // the first change goes at once
    Done(0.05, true);
    // A commit every frame for the next second: nothing until a second has passed since the start.
    for (double t = 1.0 / 60; t < 0.99; t += 1.0 / 60) Commit(t);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(sync.pending());
    sync.AfterFrame(1.0, commits);
    EXPECT_EQ(started, 2);
    Done(1.1, true);
    EXPECT_FALSE(sync.pending());
    sync.AfterFrame(5.0, commits);  // nothing new: no copy
    EXPECT_EQ(started, 2);
}

TEST_F(SyncFixture, NeverTwoCopiesAtOnce) {
    Commit(0.0);
    Commit(2.0);  // the first copy has not ended: the change waits
    Commit(3.0);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(sync.inFlight());
    Done(3.5, true);
    EXPECT_TRUE(sync.pending()) << "the commits during the copy are not covered by it";
    sync.AfterFrame(3.6, commits);
    EXPECT_EQ(started, 2);
}

TEST_F(SyncFixture, HiddenPageCopiesAtOnceWhateverTheInterval) {
    Commit(0.0);
    Done(0.1, true);
    ++commits;  // the pause's commit, 0.2 s after the last copy
    sync.Flush(0.2, commits);
    EXPECT_EQ(started, 2);
    Done(0.3, true);
    sync.Flush(0.4, commits);  // hidden again with nothing new
    EXPECT_EQ(started, 2);
}

TEST_F(SyncFixture, FlushDuringACopyFollowsItWithAnother) {
    Commit(0.0);
    ++commits;
    sync.Flush(0.1, commits);  // the copy in flight began before this commit
    EXPECT_EQ(started, 1);
    Done(0.2, true);
    EXPECT_EQ(started, 2) << "no frame may come after a hidden page: the follow-up starts by itself";
    Done(0.3, true);
    EXPECT_FALSE(sync.pending());
}

TEST_F(SyncFixture, ClosingTheStoreIsAChangeEvenWhenItsCountStartsOver) {
    Commit(0.0);
    Done(0.1, true);
    // The store closes (a last commit and a backup); the in-memory store after it counts from 0.
    sync.Changed();
    sync.Flush(0.2, 0);
    EXPECT_EQ(started, 2);
    Done(0.3, true);
    EXPECT_FALSE(sync.pending());
}

TEST_F(SyncFixture, RefusedStorageIsToldOncePerRunOfFailuresAndRetried) {
    Commit(0.0);
    const std::string first = Done(0.1, false, "QuotaExceededError");
    EXPECT_NE(first.find("cannot be kept"), std::string::npos) << first;
    EXPECT_NE(first.find("QuotaExceededError"), std::string::npos) << first;
    EXPECT_EQ(sync.problem(), "QuotaExceededError");
    EXPECT_TRUE(sync.pending()) << "a failed copy keeps the changes waiting";

    sync.AfterFrame(0.5, commits);  // retried, but not before the interval
    EXPECT_EQ(started, 1);
    sync.AfterFrame(1.0, commits);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(Done(1.1, false, "QuotaExceededError"), "") << "the player heard of it already";

    sync.AfterFrame(2.0, commits);
    EXPECT_EQ(Done(2.1, true), "");
    EXPECT_EQ(sync.problem(), "");
    EXPECT_FALSE(sync.pending());

    Commit(3.5);
    EXPECT_NE(Done(3.6, false, ""), "") << "a new failure after a success is told again";
    EXPECT_EQ(sync.problem(), "storage refused");
}

TEST_F(SyncFixture, AStorageRefusedAtOpenIsToldAndTheFirstCommitTriesAgain) {
    // The page's first read of the storage failed: the loop reports it as a failed copy.
    EXPECT_NE(Done(0.0, false, "the browser's storage did not answer"), "");
    Commit(0.5);
    EXPECT_EQ(started, 1);
}

}  // namespace
