// Addresses of the remote configuration files and the game's store page. Hosts and links are
// settings, not built in: an explicit Set...() (from the app's settings) wins, else the environment
// variable, else empty. An empty host means no remote configuration is fetched: the URLs are empty.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace TalvexFramework {

struct ServerConfig {
    static constexpr std::string_view PATH_CONFIG_ANDROID = "Adc/dunemark_android.json";
    static constexpr std::string_view PATH_CONFIG_IOS = "Adc/dunemark_ios.json";
    static constexpr const char* ENV_CONFIG_HOST = "MORROWFEN_CONFIG_HOST";  // e.g. https://cdn.example.org/
    static constexpr const char* ENV_STORE_PAGE_LINK = "MORROWFEN_STORE_PAGE_LINK";

    static std::string ConfigHost();
    static void SetConfigHost(std::optional<std::string> host);  // nullopt: back to the environment
    static std::string StorePageLink();
    static void SetStorePageLink(std::optional<std::string> link);

    // The host joined with the file's path; empty when no host is set.
    static std::string URL_CONFIG_ANDROID();
    static std::string URL_CONFIG_IOS();
};

}  // namespace TalvexFramework
