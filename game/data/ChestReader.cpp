#include "data/ChestReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace TalvexFramework {
namespace {

int LineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

template <class V>
bool ReadNumber(const nlohmann::json& line, const char* field, V& out, std::string& err) {
    const auto it = line.find(field);
    if (it == line.end()) return true;  // a missing member keeps its default
    if constexpr (std::is_same_v<V, int>) {
        if (!it->is_number_integer()) {
            err = std::string("'") + field + "' is not an integer";
            return false;
        }
        const long long v = it->get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) {
            err = std::string("'") + field + "' is out of the int range";
            return false;
        }
        out = static_cast<int>(v);
    } else {
        if (!it->is_number()) {
            err = std::string("'") + field + "' is not a number";
            return false;
        }
        out = it->get<float>();
    }
    return true;
}

}  // namespace

int LineOfMember(std::string_view text, std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    const std::size_t at = text.find(quoted);
    return at == std::string_view::npos ? 0 : LineAt(text, at);
}

ModelDataChest ReadModelDataChest(std::string_view text, const std::string& file, DataProblems& problems) {
    ModelDataChest chest;
    if (text.empty()) {
        problems.push_back({file, 0, 0, "the document is empty or missing"});
        return chest;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        problems.push_back({file, LineAt(text, e.byte), 0, std::string("not JSON: ") + e.what()});
        return chest;
    }
    if (!doc.is_object()) {
        problems.push_back({file, 1, 0, "the document is not a JSON object of reward lists"});
        return chest;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const int line = LineOfMember(text, it.key());
        std::optional<RewardList>* slot = chest.Find(it.key());
        if (!slot) {
            problems.push_back({file, line, 0, "'" + it.key() + "' is no reward list of the game"});
            continue;
        }
        if (!it->is_array()) {
            problems.push_back({file, line, 0, "list '" + it.key() + "' is not an array"});
            continue;
        }
        RewardList list;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& j = (*it)[i];
            const std::string where = "list '" + it.key() + "' line " + std::to_string(i + 1) + ": ";
            if (!j.is_object()) {
                problems.push_back({file, line, 0, where + "not an object"});
                continue;
            }
            DataReward r;
            std::string err;
            if (const auto item = j.find("ItemList"); item != j.end()) {
                if (item->is_string()) r.ItemList = item->get<std::string>();
                else err = "'ItemList' is not text";
            }
            if (err.empty() && ReadNumber(j, "IncludeChance", r.IncludeChance, err) &&
                ReadNumber(j, "MinAmount", r.MinAmount, err) && ReadNumber(j, "MaxAmount", r.MaxAmount, err) &&
                ReadNumber(j, "MinDistinct", r.MinDistinct, err) && ReadNumber(j, "MaxDistinct", r.MaxDistinct, err)) {
                list.push_back(std::move(r));
            } else {
                problems.push_back({file, line, 0, where + err});
            }
        }
        *slot = std::move(list);
    }
    return chest;
}

}  // namespace TalvexFramework
