/*
 * Checks an event's names and hands the event to the installed sink, or to the default file sink
 * if none is installed. One mutex covers both the choice of sink and the call into it, so events
 * are passed on one at a time.
 */
#include "services/AnalyticsLogMgr.h"

#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "services/AnalyticsFile.h"

namespace TalvexFramework {

namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

IAnalyticsSink*& InstalledSink() {
    static IAnalyticsSink* sink = nullptr;
    return sink;
}

// Made on the first event, so a run that logs nothing touches no file.
IAnalyticsSink& DefaultSink() {
    // The collector URL is read once, here, so a SetCollectorUrl after the first default event has
    // no effect.
    static std::unique_ptr<AnalyticsFile> file = std::make_unique<AnalyticsFile>(
        engine::AppPaths::DataDirectory() / AnalyticsFile::kFileName, AnalyticsFile::CollectorUrl());
    return *file;
}

}  // namespace

bool AnalyticsLogMgr::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

void AnalyticsLogMgr::SetSink(IAnalyticsSink* sink) {
    // Waits for a Log call in progress, so once this returns the previous sink gets no further
    // events from here.
    std::lock_guard lock(SinkMutex());
    InstalledSink() = sink;
}

void AnalyticsLogMgr::FireBaseLogEvent(std::string_view name) { FireBaseLogEvent(name, {}); }

void AnalyticsLogMgr::FireBaseLogEvent(std::string_view name, AnalyticsParameters parameters) {
    if (!IsValidName(name)) {
        engine::LogWarning("analytics: event name \"" + std::string(name) + "\" is not [A-Za-z0-9_]{1,40}; dropped");
        return;
    }
    for (const auto& [key, value] : parameters) {
        if (!IsValidName(key)) {
            engine::LogWarning("analytics: parameter name \"" + key + "\" of " + std::string(name) +
                               " is not [A-Za-z0-9_]{1,40}; event dropped");
            return;
        }
    }
    // Still held during Log, so a sink must not log an event or call SetSink from there: the mutex
    // is not recursive.
    std::lock_guard lock(SinkMutex());
    IAnalyticsSink& sink = InstalledSink() ? *InstalledSink() : DefaultSink();
    sink.Log(std::string(name), std::move(parameters));
}

}  // namespace TalvexFramework
