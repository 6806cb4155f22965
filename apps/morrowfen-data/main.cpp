// morrowfen-data check [--assets DIR]: loads every data table and checks it as the game will use
// it, then every prefab, animation, sprite and the mixer of the asset folder. Exit 0 with a summary,
// or every problem ("file:row:column: message" for tables, "file: where: message" for the rest) and
// exit 1.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "core/AssetCheck.h"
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
    for (const DataProblem& p : result.problems) std::cout << p.ToString() << "\n";
    // The tables may sit alone in a folder; the rest of the content is checked where it is.
    const bool tree = std::filesystem::is_directory(std::filesystem::path(assets) / "prefabs");
    TalvexFramework::AssetCheckResult content;
    if (tree) content = TalvexFramework::CheckAssets(assets, result.ok() ? &data : nullptr);
    for (const std::string& p : content.problems) std::cout << p << "\n";
    if (!content.pictureWarnings.empty())
        std::cerr << "morrowfen-data: warning: " << content.pictureWarnings.size()
                  << " pictures named by the tables do not load, the first: " << content.pictureWarnings.front() << "\n";
    const std::size_t count = result.problems.size() + content.problems.size();
    if (count > 0) {
        std::cout << count << " problem" << (count == 1 ? "" : "s") << " in " << assets << "\n";
        return 1;
    }
    std::cout << "morrowfen-data: ok: " << result.summary.ToString();
    if (tree) std::cout << "; " << content.summary.ToString();
    std::cout << "\n";
    return 0;
}
