// Where the data tables come from: text resources by bare name ("dataCharacter"), read whole; a
// missing one reads as empty. The game reads the shipped assets; the checker and tests may point
// at another folder or hand in texts directly.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace TalvexFramework {

using DataTextSource = std::function<std::string(const std::string& name)>;

// The file a data resource is read from, for messages: "dataChest.json", else name + ".csv".
std::string DataFileName(const std::string& name);

// The game's own source: text resources through the engine's resource roots.
std::string LoadDataText(const std::string& name);

// Reads DataFileName(name) from `dir` (a folder of tables, or an assets folder holding data/).
DataTextSource DataTextFromFolder(const std::filesystem::path& dir);

// Serves texts from memory (tests): a name the map lacks reads as empty.
DataTextSource DataTextFromMap(std::map<std::string, std::string> texts);

}  // namespace TalvexFramework
