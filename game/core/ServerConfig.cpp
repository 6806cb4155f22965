/*
 * Resolves the remote configuration host and the store link at each call, then builds the two
 * configuration URLs from that host. Setters fill process-wide overrides that later getter calls
 * read through Setting.
 */
#include "core/ServerConfig.h"

#include <cstdlib>

namespace TalvexFramework {
namespace {

std::optional<std::string>& HostOverride() {
    static std::optional<std::string> value;
    return value;
}

std::optional<std::string>& StoreLinkOverride() {
    static std::optional<std::string> value;
    return value;
}

// An override holding an empty string still wins over the environment; only nullopt falls through
// to it.
std::string Setting(const std::optional<std::string>& overrideValue, const char* envName) {
    if (overrideValue) return *overrideValue;
    const char* env = std::getenv(envName);
    return env ? std::string(env) : std::string();
}

// Adds a slash only if the host lacks one: `host` and `host/` both give `host/Adc/...`.
std::string JoinUrl(const std::string& host, std::string_view path) {
    if (host.empty()) return {};
    std::string url = host;
    if (url.back() != '/') url += '/';
    url += path;
    return url;
}

}  // namespace

std::string ServerConfig::ConfigHost() { return Setting(HostOverride(), ENV_CONFIG_HOST); }
void ServerConfig::SetConfigHost(std::optional<std::string> host) { HostOverride() = std::move(host); }

std::string ServerConfig::StorePageLink() { return Setting(StoreLinkOverride(), ENV_STORE_PAGE_LINK); }
void ServerConfig::SetStorePageLink(std::optional<std::string> link) { StoreLinkOverride() = std::move(link); }

std::string ServerConfig::URL_CONFIG_ANDROID() { return JoinUrl(ConfigHost(), PATH_CONFIG_ANDROID); }
std::string ServerConfig::URL_CONFIG_IOS() { return JoinUrl(ConfigHost(), PATH_CONFIG_IOS); }

}  // namespace TalvexFramework
