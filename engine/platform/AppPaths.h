// Where the application keeps what it writes: the data folder ($XDG_DATA_HOME/<name>, else
// ~/.local/share/<name>, the name being the application's), which a command-line option may replace.
#pragma once
#include <filesystem>
#include <string>

namespace engine::AppPaths {

// The application's folder name under the user's data folder; the app sets it before anything is
// read or written ("app" until then).
void SetApplicationName(std::string name);
const std::string& ApplicationName();

// The data folder; created on first use. An override (SetDataDirectory) wins over the environment.
std::filesystem::path DataDirectory();

// Replaces the data folder for this process (the --profile-dir option); an empty path clears it.
void SetDataDirectory(const std::filesystem::path& dir);

// The data folder the environment names, without creating it or looking at the override.
std::filesystem::path DefaultDataDirectory();

// The settings store's database file inside the data folder.
std::filesystem::path ProfilePath();

}  // namespace engine::AppPaths
