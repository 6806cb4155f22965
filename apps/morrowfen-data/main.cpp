// morrowfen-data check [--assets DIR]: loads every data table and checks it as the game will use
// it. Exit 0 with a one-line summary, or every problem as "file:row:column: message" and exit 1.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "data/DataChecker.h"
#include "data/GameDataMgr.h"
#include "engine/platform/SettingsStore.h"

int main(int argc, char** argv) {
    CLI::App app{"Morrowfen data tools"};
    app.require_subcommand(1);
    CLI::App* check = app.add_subcommand("check", "load and check every data table");
    std::string assets = MORROWFEN_ASSETS_DIR;
    check->add_option("--assets", assets, "assets folder (or a folder of tables) to check")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    // The check generates no opponents into a real profile: it uses one in memory.
    engine::SettingsStore scratch;
    engine::SettingsStore::SetDefault(&scratch);

    TalvexFramework::GameDataMgr data;
    const auto result = TalvexFramework::CheckGameData(data, TalvexFramework::DataTextFromFolder(assets), assets);
    if (!result.ok()) {
        for (const DataProblem& p : result.problems) std::cout << p.ToString() << "\n";
        std::cout << result.problems.size() << " problem" << (result.problems.size() == 1 ? "" : "s") << " in "
                  << assets << "\n";
        return 1;
    }
    std::cout << "morrowfen-data: ok: " << result.summary.ToString() << "\n";
    return 0;
}
