// --profile-dir: where the player's profile lives. Opens the settings store there (or in the user's
// data folder) and installs it for the game. A profile that cannot be used (another copy of the
// game, read-only, a full disk, a newer version) stops the run before play with the store's
// sentence and a non-zero exit; writes that cannot be saved by the end of the run fail it too.
#include <CLI/CLI.hpp>
#include <memory>

#include "AppContext.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/SettingsStore.h"

namespace morrowfen_app {

AppFeature ProfileFeature() {
    auto store = std::make_shared<std::unique_ptr<engine::SettingsStore>>();
    AppFeature f;
    f.addOptions = [](CLI::App& app, AppContext& ctx) {
        app.add_option("--profile-dir", ctx.options.profileDir,
                       "Folder of the saved profile (default: $XDG_DATA_HOME/morrowfen or ~/.local/share/morrowfen)");
    };
    f.beforeWorld = [store](AppContext& ctx) {
        if (!ctx.options.profileDir.empty()) engine::AppPaths::SetDataDirectory(ctx.options.profileDir);
        const auto path = engine::AppPaths::ProfilePath();
        *store = std::make_unique<engine::SettingsStore>(path);
        engine::SettingsStore::SetDefault(store->get());
        engine::LogInfo("profile " + path.string());
        if (!(*store)->RecoveryNotice().empty()) engine::LogWarning((*store)->RecoveryNotice());
    };
    f.atExit = [store](AppContext& ctx) {
        if (!*store) return;
        if (!(*store)->Close() && ctx.exitCode == 0) ctx.exitCode = 1;  // the store said what was lost
        engine::SettingsStore::SetDefault(nullptr);
        store->reset();
    };
    return f;
}

}  // namespace morrowfen_app
