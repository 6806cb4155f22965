// Reads the JSON document of reward lists onto ModelDataChest: member names are list names, each
// an array of reward lines. Faults name the line of the list in the document.
#pragma once
#include <string>
#include <string_view>

#include "data/DataProblem.h"
#include "data/ModelDataChest.h"

namespace TalvexFramework {

ModelDataChest ReadModelDataChest(std::string_view text, const std::string& file, DataProblems& problems);

// The 1-based line on which the member `"name"` first appears in `text`; 0 when it does not.
int LineOfMember(std::string_view text, std::string_view name);

}  // namespace TalvexFramework
