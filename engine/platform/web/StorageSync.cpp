/*
 * Decides when to copy by comparing the changes seen with those the last good copy covered.
 * AfterFrame and Flush update the count through See and may call Start. SyncDone must report the
 * end of every copy, since inFlight_ holds back the next one until then.
 */
#include "engine/platform/web/StorageSync.h"

#include <utility>

namespace engine::web {

StorageSync::StorageSync(std::function<void()> startSync, double minInterval)
    : startSync_(std::move(startSync)), minInterval_(minInterval) {}

void StorageSync::See(std::uint64_t commits) {
    if (commits == lastCommits_) return;
    lastCommits_ = commits;
    ++changes_;
}

void StorageSync::AfterFrame(double now, std::uint64_t commits) {
    See(commits);
    if (inFlight_ || synced_ >= changes_) return;
    if (now - lastStart_ < minInterval_) return;
    Start(now);
}

void StorageSync::Flush(double now, std::uint64_t commits) {
    See(commits);
    if (synced_ >= changes_) return;
    if (inFlight_) {
        // The copy in flight may have started before the last commit: one more follows it.
        flushWanted_ = true;
        return;
    }
    Start(now);
}

std::string StorageSync::SyncDone(double now, bool ok, const std::string& error) {
    inFlight_ = false;
    std::string tell;
    if (ok) {
        // Takes the count from the start of the copy, not the present one: if it began at 3
        // changes and there are now 4, synced_ becomes 3 and the fourth stays pending.
        synced_ = inCopy_;
        problem_.clear();
    } else {
        if (problem_.empty()) {
            tell = "Your progress cannot be kept in this browser (" + (error.empty() ? std::string("storage refused") : error) +
                   "). The game keeps it while the page stays open and tries again.";
        }
        problem_ = error.empty() ? "storage refused" : error;
    }
    if (flushWanted_) {
        flushWanted_ = false;
        if (synced_ < changes_) Start(now);
    }
    return tell;
}

void StorageSync::Start(double now) {
    // The state is set before startSync_ runs, so a callback that reports SyncDone at once finds
    // it complete.
    inFlight_ = true;
    inCopy_ = changes_;
    lastStart_ = now;
    ++started_;
    startSync_();
}

}  // namespace engine::web
