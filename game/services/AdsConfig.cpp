/*
 * Builds the advert id tables from environment variables and answers lookups in them. A table is
 * filled in full on its first use, so later changes to the environment go unseen, but callers can
 * overwrite entries through the returned reference. An id that was never set reads as an empty
 * string.
 */
#include "services/AdsConfig.h"

#include <cctype>
#include <cstdlib>

namespace TalvexFramework {

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values, so the char goes through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

std::map<AdsConfig::Placement, std::string> FromEnvironment() {
    std::map<AdsConfig::Placement, std::string> ids;
    for (const auto& network : EnumEntries<AdsNetwork>())
        for (const auto& kind : EnumEntries<AdsType>())
            for (const auto& slot : EnumEntries<AdditionAdsType>()) {
                const AdsConfig::Placement p{network.value, kind.value, slot.value};
                ids[p] = Env(AdsConfig::EnvName(p));
            }
    return ids;
}

std::map<AdsNetwork, std::string>& AppIds() {
    static std::map<AdsNetwork, std::string> ids = [] {
        std::map<AdsNetwork, std::string> m;
        for (const auto& network : EnumEntries<AdsNetwork>())
            m[network.value] = Env("MORROWFEN_ADS_APP_" + Upper(network.name));
        return m;
    }();
    return ids;
}

}  // namespace

std::string AdsConfig::EnvName(const Placement& p) {
    return "MORROWFEN_ADS_UNIT_" + Upper(EnumName(std::get<0>(p))) + "_" + Upper(EnumName(std::get<1>(p))) + "_" +
           Upper(EnumName(std::get<2>(p)));
}

std::map<AdsConfig::Placement, std::string>& AdsConfig::AdsKeyAndroid() {
    static std::map<Placement, std::string> ids = FromEnvironment();
    return ids;
}

std::map<AdsConfig::Placement, std::string>& AdsConfig::AdsKeyIOS() {
    // Filled from the same variables as the Android table, but a separate copy: an edit to one
    // does not reach the other.
    static std::map<Placement, std::string> ids = FromEnvironment();
    return ids;
}

std::string AdsConfig::UnitId(AdsNetwork network, AdsType kind, AdditionAdsType slot) {
    const auto& ids = AdsKeyAndroid();
    const auto it = ids.find({network, kind, slot});
    return it == ids.end() ? std::string() : it->second;
}

std::string AdsConfig::AppId(AdsNetwork network) { return AppIds()[network]; }
// The table is filled from the environment before this assignment, so the id set here wins even on
// first use.
void AdsConfig::SetAppId(AdsNetwork network, std::string id) { AppIds()[network] = std::move(id); }

}  // namespace TalvexFramework
