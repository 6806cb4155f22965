// The operator-tunable record of one platform: advert switches and the spacing of interstitials.
// The same record is the JSON object of the remote configuration file (keys are the field names).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TalvexFramework {

// Every field once: X(name, kind) with kind Int or Text. Parsing, defaults and tests follow from it.
#define MORROWFEN_CONFIG_FIELDS(X)                                                                   \
    X(version_name, Text) X(version_code, Int) X(admob_show_banner, Int) X(admob_show_inter, Int)    \
    X(admob_show_native, Int) X(admob_show_reward, Int) X(inter_start, Int) X(inter_delay, Int)      \
    X(admob_banner, Text) X(admob_inter, Text) X(admob_reward, Text) X(admob_native, Text)           \
    X(admob_account, Text) X(product, Text) X(update_mode, Int) X(update_tile, Text)                 \
    X(update_message, Text) X(update_action, Text) X(update_link, Text) X(update_is_ads, Int)        \
    X(banner_reload, Int) X(event_inter_play, Int)

struct ModelConfigGameServer {
#define MORROWFEN_FIELD_Int(name) int name = 0;
#define MORROWFEN_FIELD_Text(name) std::string name;
#define MORROWFEN_FIELD_(name, kind) MORROWFEN_FIELD_##kind(name)
    MORROWFEN_CONFIG_FIELDS(MORROWFEN_FIELD_)
#undef MORROWFEN_FIELD_
#undef MORROWFEN_FIELD_Text
#undef MORROWFEN_FIELD_Int

    // Longest spacing of interstitials a file may ask for: one day.
    static constexpr int kMaxInterDelay = 86400;
    // Largest configuration file taken from the network.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // Every advert kind on, interstitials 60 s apart, the rest 0 or empty.
    static ModelConfigGameServer Defaults();

    struct ParseResult;
    // Reads a remote file. The file is the authority: a field it leaves out reads 0 or empty, not
    // its default. A file that is not one JSON object, is larger than kMaxFileBytes, or holds a
    // field of the wrong type (text for a number, a fraction, null, a number out of range) is
    // refused whole. inter_delay is held to 0..kMaxInterDelay. Unknown keys are ignored.
    static ParseResult Parse(std::string_view text);

    bool operator==(const ModelConfigGameServer&) const = default;
};

struct ModelConfigGameServer::ParseResult {
    std::optional<ModelConfigGameServer> config;  // empty when the text was refused
    std::string error;                            // why it was refused
    std::vector<std::string> absentKeys;          // fields the file left out (they read 0 or empty)
};

}  // namespace TalvexFramework
