/*
 * Fills a configuration record from JSON text by walking a field table generated from the same
 * macro list that declares the record's members. Parse checks size and syntax first, then reads
 * each field through its member pointer and stops at the first one of the wrong type. The config
 * is set as the last step, so a refused text leaves it empty.
 */
#include "services/ModelConfigGameServer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>

namespace TalvexFramework {

namespace {

using nlohmann::json;
using Config = ModelConfigGameServer;

// One field of the record: its key and where it lives (a number or a text).
struct Field {
    const char* name;
    // One of the two pointers is set in each table entry, and Parse uses `number` to tell the
    // kinds apart.
    int Config::*number = nullptr;
    std::string Config::*text = nullptr;
};

// For example, X(inter_delay, Int) becomes Field{"inter_delay", &Config::inter_delay, nullptr}, so
// a field added to the list is parsed without further code.
#define MORROWFEN_FIELD_Int(name) Field{#name, &Config::name, nullptr},
#define MORROWFEN_FIELD_Text(name) Field{#name, nullptr, &Config::name},
#define MORROWFEN_FIELD_(name, kind) MORROWFEN_FIELD_##kind(name)
constexpr Field kFields[] = {MORROWFEN_CONFIG_FIELDS(MORROWFEN_FIELD_)};
#undef MORROWFEN_FIELD_
#undef MORROWFEN_FIELD_Text
#undef MORROWFEN_FIELD_Int

// A whole number that fits an int; true/false, fractions, text and null are not numbers here.
bool ReadInt(const json& v, int& out) {
    // Tested first because is_number_integer is also true for unsigned values, and a huge one
    // would wrap when read as long long. 2147483648 is one too large and is refused.
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v.get<unsigned long long>());
        return true;
    }
    if (!v.is_number_integer()) return false;
    const long long wide = v.get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(wide);
    return true;
}

}  // namespace

ModelConfigGameServer ModelConfigGameServer::Defaults() {
    ModelConfigGameServer c;
    c.admob_show_banner = 1;
    c.admob_show_inter = 1;
    c.admob_show_native = 1;
    c.admob_show_reward = 1;
    c.inter_delay = 60;
    return c;
}

ModelConfigGameServer::ParseResult ModelConfigGameServer::Parse(std::string_view text) {
    ParseResult r;
    if (text.size() > kMaxFileBytes) {
        r.error = "file of " + std::to_string(text.size()) + " bytes is over the limit of " +
                  std::to_string(kMaxFileBytes);
        return r;
    }
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        r.error = "not valid JSON";
        return r;
    }
    if (!doc.is_object()) {
        r.error = "not a JSON object";
        return r;
    }
    ModelConfigGameServer c;
    for (const Field& f : kFields) {
        const auto it = doc.find(f.name);
        if (it == doc.end()) {
            r.absentKeys.emplace_back(f.name);
            continue;
        }
        // ReadInt stores the number at once; for a text this tests the type, and the copy follows
        // after the check.
        const bool ok = f.number ? ReadInt(*it, c.*f.number) : it->is_string();
        if (!ok) {
            r.error = std::string("field \"") + f.name + "\" is not " + (f.number ? "a whole number" : "text");
            return r;
        }
        if (f.text) c.*f.text = it->get<std::string>();
    }
    // Out-of-range delays are adjusted, not refused: -5 becomes 0 and 90000 becomes 86400.
    c.inter_delay = std::clamp(c.inter_delay, 0, kMaxInterDelay);
    r.config = std::move(c);
    return r;
}

}  // namespace TalvexFramework
