/*
 * Takes events on the caller's thread and writes them out on a single background thread. Log
 * stamps and queues an event under mutex_; Run pops one at a time and releases the lock while
 * Write appends it to the file and, with a collector, posts it. stopping_ and writing_ are guarded
 * by mutex_ too, while cancel_ is atomic because it is read without the lock. In the browser there
 * is no thread and Log calls Write itself.
 */
#include "services/AnalyticsFile.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"

namespace TalvexFramework {

namespace {

// An empty optional means nothing was set, so the environment decides; a set but empty string
// means no collector.
std::optional<std::string>& CollectorOverride() {
    static std::optional<std::string> url;
    return url;
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

nlohmann::json ParamsJson(const AnalyticsParameters& parameters) {
    nlohmann::json params = nlohmann::json::object();
    // Each value keeps its JSON type, number or string. A name given twice keeps the last value.
    for (const auto& [key, value] : parameters) std::visit([&, &k = key](const auto& v) { params[k] = v; }, value);
    return params;
}

}  // namespace

std::string AnalyticsFile::CollectorUrl() {
    if (CollectorOverride()) return *CollectorOverride();
    const char* env = std::getenv("MORROWFEN_ANALYTICS_URL");
    return env ? std::string(env) : std::string();
}

void AnalyticsFile::SetCollectorUrl(std::optional<std::string> url) { CollectorOverride() = std::move(url); }

AnalyticsFile::AnalyticsFile(std::filesystem::path file, std::string collectorUrl)
    : file_(std::move(file)), collectorUrl_(std::move(collectorUrl)) {
    if (!collectorUrl_.empty()) {
        if (std::string why = engine::CheckUrl(collectorUrl_); !why.empty()) {
            engine::LogWarning("analytics: collector " + collectorUrl_ + " not used (" + why + ")");
            collectorUrl_.clear();
        }
    }
#ifdef __EMSCRIPTEN__
    // A page has one thread: events are written as they come (the file is in memory there) and
    // the collector, which would need a waiting transfer, is not used.
    if (!collectorUrl_.empty()) engine::LogWarning("analytics: no collector in the browser (" + collectorUrl_ + ")");
    collectorUrl_.clear();
#else
    writer_ = std::thread([this] { Run(); });
#endif
}

// Closing writes what is still queued (a post to the collector is cut short, not the file).
AnalyticsFile::~AnalyticsFile() {
    {
        // Set under the lock so the writer cannot check its wait condition, miss the change and
        // then sleep through the notify.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cancel_ = true;
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

std::string AnalyticsFile::Line(const std::string& name, const AnalyticsParameters& parameters, std::string_view time) {
    nlohmann::json line = {{"time", time}, {"event", name}, {"params", ParamsJson(parameters)}};
    // Invalid UTF-8 is replaced; the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsFile::Log(std::string name, AnalyticsParameters parameters) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= kMaxQueued) {
            ++dropped_;
            return;
        }
        // Stamped here, so the time is that of the event and not of the later write.
        queue_.push_back({std::move(name), std::move(parameters), UtcNow()});
    }
#ifdef __EMSCRIPTEN__
    Event e = std::move(queue_.front());
    queue_.pop_front();
    Write(e);
    return;
#endif
    wake_.notify_one();
}

void AnalyticsFile::Flush() {
    std::unique_lock lock(mutex_);
    // The writer pops an event before writing it, so an empty queue alone does not mean the last
    // line is out.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

std::size_t AnalyticsFile::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void AnalyticsFile::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The queue is looked at before stopping_, so closing drains it first.
        if (queue_.empty()) {
            if (stopping_) return;
            continue;
        }
        Event e = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        Write(e);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void AnalyticsFile::Write(const Event& e) {
    const std::string line = Line(e.name, e.parameters, e.time);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    // The 1 is the newline. With 1048500 bytes in the file, a 75-byte line reaches exactly 1048576
    // and stays; a 76-byte line rotates. A missing file sets ec and skips this.
    if (!ec && size + line.size() + 1 > kRotateBytes) {
        std::filesystem::path old = file_;
        old += ".1";
        std::filesystem::rename(file_, old, ec);
        if (ec) engine::LogWarning("analytics: could not rotate " + file_.string() + ": " + ec.message());
    }
    // Opened afresh for each event, so after a rename this creates the new file; if the rename
    // failed, the line still goes to the old one.
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out) engine::LogWarning("analytics: could not write to " + file_.string());
    if (!collectorUrl_.empty() && !cancel_) Post(e);
}

void AnalyticsFile::Post(const Event& e) {
    engine::HttpRequestOptions options;
    options.url = collectorUrl_;
    options.form = {{"event", e.name}, {"time", e.time}, {"params", ParamsJson(e.parameters).dump()}};
    options.maxBytes = 64 * 1024;
    const engine::HttpResult r = engine::HttpPerform(options, &cancel_);
    if (!r.ok()) engine::LogWarning("analytics: collector refused " + e.name + ": " + r.message);
}

}  // namespace TalvexFramework
