// Named analytics events with optional (name, value) parameters, forwarded to the analytics
// service: on the desktop, the JSON Lines file of AnalyticsFile (and its optional collector).
// Event and parameter names must match [A-Za-z0-9_]{1,40}; an event that breaks the rule is
// dropped and logged. Logging an event only queues it: it never blocks a frame.
//
//   AnalyticsLogMgr::FireBaseLogEvent("WinCampain", {{"Level", 3}});
//   AnalyticsLogMgr::FireBaseLogEvent(AnalyticsLogMgr::BuyPackEvent("packGem1"));
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace TalvexFramework {

using AnalyticsValue = std::variant<long long, double, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// Where events go; AnalyticsFile on the desktop, a platform SDK on a phone.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Log(std::string name, AnalyticsParameters parameters) = 0;
};

class AnalyticsLogMgr {
public:
    static constexpr std::size_t kMaxNameLength = 40;

    static void FireBaseLogEvent(std::string_view name);
    static void FireBaseLogEvent(std::string_view name, AnalyticsParameters parameters);

    // "BuyPack_" followed by the pack element's name: what the shop and the pack offer log.
    static std::string BuyPackEvent(std::string_view packName) { return "BuyPack_" + std::string(packName); }

    static bool IsValidName(std::string_view name);

    // The sink events go to; nullptr goes back to the default (the data folder's file).
    static void SetSink(IAnalyticsSink* sink);
};

}  // namespace TalvexFramework
