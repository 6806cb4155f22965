/*
 * Turns a JSON product file into a map from product id to price, availability and title. Load
 * checks the size and reads the bytes, and Parse does the validation, so text from elsewhere meets
 * the same rules. Parse works on local data and returns at the first fault, so a caller gets a
 * complete map or none. DefaultFile picks the path, preferring a file in the data folder to the
 * shipped one.
 */
#include "services/LocalStoreProducts.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/resources/Resources.h"

namespace TalvexFramework {

namespace {

using Json = nlohmann::json;

// Printable text of at most `max` characters (UTF-8 sequences count as one each), no control codes.
bool IsShortText(const std::string& s, std::size_t max) {
    if (s.empty()) return false;
    std::size_t chars = 0;
    // The bytes must be unsigned: where char is signed, those from 0x80 up would be negative and
    // fail the control code test.
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) return false;
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "€5", four bytes
        // long, counts as 2 characters.
        if ((c & 0xC0) != 0x80) ++chars;
    }
    return chars <= max;
}

}  // namespace

std::optional<std::map<std::string, LocalStoreProduct>> LocalStoreProducts::Parse(
    std::string_view text, std::string_view name, const std::vector<ProductDefinition>& registered, std::string* error) {
    // Stays empty for faults of the document as a whole; inside the loop it names the entry, as in
    // "products[1]", and fail() puts it between the file name and the reason.
    std::string where;
    auto fail = [&](const std::string& what) -> std::optional<std::map<std::string, LocalStoreProduct>> {
        if (error) *error = std::string(name) + (where.empty() ? "" : ": " + where) + ": " + what;
        return std::nullopt;
    };
    // Exactly 16384 bytes still pass; 16385 are refused.
    if (text.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes) + " bytes");

    // Repeated keys are refused: the JSON reader would otherwise keep the last one silently.
    std::vector<std::set<std::string>> keys;
    std::string repeated;
    // Keeps a stack with one key set per open object, so "id" may occur in each product but not
    // twice in the same one. The callback just records the first repeated key and returns true to
    // keep the value; the refusal follows once parsing is done.
    const Json::parser_callback_t strict = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keys.emplace_back();
        else if (event == Json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        else if (event == Json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second &&
                 repeated.empty())
            repeated = parsed.get<std::string>();
        return true;
    };
    Json doc;
    try {
        // The last two arguments make errors throw, which the catch below relies on, and make
        // comments a parse error.
        doc = Json::parse(text, strict, true, false);
    } catch (const Json::parse_error& e) {
        return fail(std::string("not strict JSON: ") + e.what());
    }
    if (!repeated.empty()) return fail("the key \"" + repeated + "\" is repeated");
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("products"))
        return fail("expected an object with the one member \"products\"");
    const Json& list = doc["products"];
    if (!list.is_array()) return fail("\"products\": expected an array");

    std::set<std::string> known;
    for (const ProductDefinition& d : registered) known.insert(d.id);
    std::map<std::string, LocalStoreProduct> out;
    // Each registered product starts as unavailable, with no price and its id as title. With two
    // registered and one listed, the map still holds two, so a lookup of the other finds an entry
    // that cannot be bought.
    for (const ProductDefinition& d : registered) out[d.id] = {{d.id, "", false}, d.id};
    std::set<std::string> listed;
    for (std::size_t i = 0; i < list.size(); ++i) {
        where = "products[" + std::to_string(i) + "]";
        const Json& p = list[i];
        if (!p.is_object()) return fail("expected an object");
        // A misspelt optional member such as "titel" is thus reported instead of being silently
        // ignored.
        for (const auto& [key, value] : p.items())
            if (key != "id" && key != "price" && key != "available" && key != "title")
                return fail("unknown member \"" + key + "\"");
        if (!p.contains("id") || !p["id"].is_string()) return fail("\"id\": expected a string");
        const std::string id = p["id"].get<std::string>();
        // Has to come before out[id] below, which would otherwise add an entry for an unregistered
        // id.
        if (!known.contains(id)) return fail("\"" + id + "\" is no product of the game");
        if (!listed.insert(id).second) return fail("\"" + id + "\" is listed twice");
        if (!p.contains("price") || !p["price"].is_string() || !IsShortText(p["price"].get<std::string>(), kMaxPriceChars))
            return fail("\"price\": expected a text of 1 to " + std::to_string(kMaxPriceChars) + " characters");
        if (!p.contains("available") || !p["available"].is_boolean()) return fail("\"available\": expected true or false");
        LocalStoreProduct& product = out[id];
        product.product.localizedPriceString = p["price"].get<std::string>();
        product.product.availableToPurchase = p["available"].get<bool>();
        if (p.contains("title")) {
            if (!p["title"].is_string() || !IsShortText(p["title"].get<std::string>(), kMaxTitleChars))
                return fail("\"title\": expected a text of 1 to " + std::to_string(kMaxTitleChars) + " characters");
            product.title = p["title"].get<std::string>();
        }
    }
    return out;
}

std::optional<std::map<std::string, LocalStoreProduct>> LocalStoreProducts::Load(
    const std::filesystem::path& file, const std::vector<ProductDefinition>& registered, std::string* error) {
    std::error_code ec;
    // The error code overload reports a missing file through ec instead of throwing.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        if (error) *error = file.string() + ": cannot be read: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxBytes) {
        if (error) *error = file.string() + ": larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are on disk. If the file cannot be opened at this point,
    // the text is empty and Parse refuses it as not strict JSON.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), registered, error);
}

std::optional<std::filesystem::path> LocalStoreProducts::DefaultFile(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    // A lookup error or a folder of that name counts as no file here, and the shipped one is used.
    if (!dataFolder.empty() && std::filesystem::is_regular_file(dataFolder / kFileName, ec)) return dataFolder / kFileName;
    return engine::Resources::Find(std::string("data/") + kFileName);
}

}  // namespace TalvexFramework
