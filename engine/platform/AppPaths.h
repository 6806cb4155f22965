// Where the application keeps what it writes: the data folder ($XDG_DATA_HOME/morrowfen, else
// ~/.local/share/morrowfen), which a command-line option may replace.
#pragma once
#include <filesystem>

namespace engine::AppPaths {

// The data folder; created on first use. An override (SetDataDirectory) wins over the environment.
std::filesystem::path DataDirectory();

// Replaces the data folder for this process (the --profile-dir option); an empty path clears it.
void SetDataDirectory(const std::filesystem::path& dir);

// The data folder the environment names, without creating it or looking at the override.
std::filesystem::path DefaultDataDirectory();

// The settings store's database file inside the data folder.
std::filesystem::path ProfilePath();

}  // namespace engine::AppPaths
