/*
 * Writes a team as compact JSON and reads it back strictly. Slots are matched by their position in
 * the array, and a single bad slot rejects the whole text, so a caller never receives a partly
 * filled team.
 */
#include "persistence/DataTeamSave.h"

#include <nlohmann/json.hpp>

namespace TalvexFramework {

std::string DataTeamSave::ToJson() const {
    nlohmann::ordered_json slotsJson = nlohmann::ordered_json::array();
    for (const DataSlotSave& s : slots)
        slotsJson.push_back(nlohmann::ordered_json{{"charID", EnumValue(s.charID)}, {"level", s.level}});
    nlohmann::ordered_json doc;
    doc["slots"] = std::move(slotsJson);
    return doc.dump();
}

std::optional<DataTeamSave> DataTeamSave::FromJson(std::string_view text) {
    // The final false turns parse exceptions off: malformed text yields a discarded value, which
    // the object test below refuses.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto it = doc.find("slots");
    if (it == doc.end() || !it->is_array() || it->size() != SlotCount) return std::nullopt;
    DataTeamSave team;
    for (int i = 0; i < SlotCount; ++i) {
        const nlohmann::json& s = (*it)[i];
        if (!s.is_object()) return std::nullopt;
        const auto id = s.find("charID");
        const auto level = s.find("level");
        if (id == s.end() || !id->is_number_integer() || level == s.end() || !level->is_number_integer())
            return std::nullopt;
        const long long raw = id->get<long long>();
        const long long lv = level->get<long long>();
        // The range is checked on the 64-bit values before they are narrowed. Without it, an id of
        // 4294967309 could wrap to 13 and pass as a known character.
        if (raw < 0 || raw > 1'000'000 || lv < 0 || lv > 1'000'000) return std::nullopt;
        const auto member = TryEnumFromValue<CharacterID>(static_cast<int32_t>(raw));
        if (!member) return std::nullopt;
        team.slots[i] = DataSlotSave{*member, static_cast<int>(lv)};
    }
    return team;
}

}  // namespace TalvexFramework
