// The desktop's analytics service: events appended as JSON Lines to a file in the data folder,
// one object a line ({"time": "...Z", "event": "...", "params": {...}}). When the file would pass
// kRotateBytes it becomes "<name>.1" (replacing the previous one) and a new file starts. With a
// collector URL (https, or http to a loopback address) each event is also POSTed there as a form
// (event=..., params=<json>); a failed post is logged and not retried, the file keeps the event.
// All file and network work happens on a writer thread: Log only queues.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "services/AnalyticsLogMgr.h"

namespace TalvexFramework {

class AnalyticsFile final : public IAnalyticsSink {
public:
    static constexpr std::size_t kRotateBytes = 1 << 20;
    static constexpr std::size_t kMaxQueued = 10000;  // beyond this, new events are dropped and counted
    static constexpr const char* kFileName = "analytics.jsonl";

    // The collector URL of the run: MORROWFEN_ANALYTICS_URL unless set here; empty means none.
    static std::string CollectorUrl();
    static void SetCollectorUrl(std::optional<std::string> url);

    AnalyticsFile(std::filesystem::path file, std::string collectorUrl);
    ~AnalyticsFile() override;  // writes what is queued, then stops
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    void Log(std::string name, AnalyticsParameters parameters) override;
    // Blocks until every queued event is written (tools and tests, never a frame).
    void Flush();
    std::size_t dropped() const;
    const std::filesystem::path& path() const { return file_; }

    // One event as its line of JSON (no newline).
    static std::string Line(const std::string& name, const AnalyticsParameters& parameters, std::string_view time);

private:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
        std::string time;
    };
    void Run();
    void Write(const Event& e);
    void Post(const Event& e);

    std::filesystem::path file_;
    std::string collectorUrl_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Event> queue_;
    bool stopping_ = false, writing_ = false;
    std::atomic<bool> cancel_{false};  // cuts a post in flight short when the file is closed
    std::size_t dropped_ = 0;
    std::thread writer_;
};

}  // namespace TalvexFramework
