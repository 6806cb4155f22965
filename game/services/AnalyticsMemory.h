// An analytics service that keeps events in memory, for headless harnesses and tests: nothing is
// written anywhere.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "services/AnalyticsLogMgr.h"

namespace TalvexFramework {

class AnalyticsMemory final : public IAnalyticsSink {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    void Log(std::string name, AnalyticsParameters parameters) override {
        std::lock_guard lock(mutex_);
        events_.push_back({std::move(name), std::move(parameters)});
    }
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace TalvexFramework
