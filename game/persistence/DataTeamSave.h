// A team of six slots (character, stored level): the opponent handed to the pre-battle screen and
// the battle, and the generated campaign opponent kept in the profile as JSON text.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace TalvexFramework {

struct DataSlotSave {
    CharacterID charID = CharacterID::None;
    int level = 0;
    bool operator==(const DataSlotSave&) const = default;
};

struct DataTeamSave {
    static constexpr int SlotCount = 6;
    std::array<DataSlotSave, SlotCount> slots{};

    // {"slots":[{"charID":13,"level":2},...]}: six slots, ids as their integer values, no spaces.
    std::string ToJson() const;
    // nullopt unless the text is such a team: six slots, known character ids, levels >= 0.
    static std::optional<DataTeamSave> FromJson(std::string_view text);
    bool operator==(const DataTeamSave&) const = default;
};

}  // namespace TalvexFramework
