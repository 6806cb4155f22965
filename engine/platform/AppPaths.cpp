/*
 * Works out the data folder afresh at each call from the override, the environment and the
 * application name. Nothing is cached, so a name or override set late moves later paths but not
 * files already opened.
 */
#include "engine/platform/AppPaths.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine::AppPaths {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}

std::string& Name() {
    static std::string name = "app";
    return name;
}

}  // namespace

void SetApplicationName(std::string name) { Name() = std::move(name); }
const std::string& ApplicationName() { return Name(); }

std::filesystem::path DefaultDataDirectory() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        // With the name "app", /data gives /data/app; a relative path falls through to HOME.
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / Name();
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / Name();
    return std::filesystem::current_path() / ("." + Name());
}

void SetDataDirectory(const std::filesystem::path& dir) { Override() = dir; }

// The override is used as it stands, without the application name. A failed creation is only
// logged and the path still returned, so callers meet the error when they open a file.
std::filesystem::path DataDirectory() {
    std::filesystem::path dir = Override().empty() ? DefaultDataDirectory() : Override();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) LogError("cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

std::filesystem::path ProfilePath() { return DataDirectory() / "profile.db"; }

}  // namespace engine::AppPaths
