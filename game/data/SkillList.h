// The skill list cell of the character table: "(HitStun1:1),(Poison1:3)" -> (HitStun1, 0),
// (Poison1, 2). Names ignore letter case; the level in the text counts from 1, the stored one from 0.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Enums.h"

namespace TalvexFramework {

// The pairs of the cell; on a fault `error` says what is wrong (an empty list is one).
std::vector<std::pair<SkillType, int>> ParseSkillsLevelUnlock(std::string_view cell, std::string& error);

}  // namespace TalvexFramework
