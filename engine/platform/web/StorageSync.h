// When the browser build copies its profile folder to the browser's persistent storage
// (IndexedDB). The SQLite files live in memory in the page; only a sync makes them survive a reload.
// A sync is asynchronous and costs a copy of the folder, so it runs
//   - after a frame whose commit wrote to the profile, at most once per `minInterval` seconds
//     (changes in between wait and go with the next one);
//   - at once when the page is hidden or closed (the last chance a browser gives), whatever the
//     interval, and again when a sync was already in flight;
// and never two at a time. A sync that fails (storage full or refused) is told to the player once;
// the next sync that succeeds clears it, and a later failure is told again.
//
// Plain logic on seconds given by the caller; the page's script does the copying (StartSync).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine::web {

class StorageSync {
public:
    static constexpr double kMinInterval = 1.0;

    // `startSync` begins one copy; its end is reported through SyncDone.
    explicit StorageSync(std::function<void()> startSync, double minInterval = kMinInterval);

    // After a frame: `commits` is the store's count of commits that wrote so far (any change of
    // it, a new store's count starting over included, is a change of the files).
    void AfterFrame(double now, std::uint64_t commits);
    // The files changed otherwise (the store closed and wrote its backup).
    void Changed() { ++changes_; }
    // The page is being hidden or closed: whatever is written goes now.
    void Flush(double now, std::uint64_t commits);
    // The copy started last ended. Returns the sentence to tell the player, or empty: only the
    // first failure of a run of failures is told.
    std::string SyncDone(double now, bool ok, const std::string& error);

    bool inFlight() const { return inFlight_; }
    bool pending() const { return synced_ < changes_ || flushWanted_; }
    int syncsStarted() const { return started_; }
    const std::string& problem() const { return problem_; }

private:
    void Start(double now);
    void See(std::uint64_t commits);

    std::function<void()> startSync_;
    double minInterval_;
    std::uint64_t lastCommits_ = 0;  // the store's count at the last look
    std::uint64_t changes_ = 0;      // changes of the files seen
    std::uint64_t synced_ = 0;       // changes covered by the last sync that succeeded
    std::uint64_t inCopy_ = 0;       // changes the sync in flight covers
    double lastStart_ = -1e300;
    bool inFlight_ = false;
    bool flushWanted_ = false;     // a flush arrived while a sync was in flight
    int started_ = 0;
    std::string problem_;
};

}  // namespace engine::web
