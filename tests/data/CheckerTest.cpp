/*
 * Runs the game-data checker over whole folders and the asset checker over a content folder, and
 * compares the problems they report with expected text. The fixture installs its own settings
 * store, loads the tables into a fresh manager on each check and turns the problems into strings.
 * Most expectations pin file, line and column along with the message, so editing a broken fixture
 * file can shift them. One test runs the built command-line tool as a child process and is skipped
 * where the tool is absent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/AssetCheck.h"
#include "data/DataChecker.h"
#include "data/GameDataMgr.h"
#include "engine/platform/SettingsStore.h"

using namespace TalvexFramework;

namespace {

// Keeps the tests off any other default settings store. The pointer handed to SetDefault leads to
// a member, so TearDown clears it before the fixture and its store are destroyed.
class Checker : public ::testing::Test {
protected:
    engine::SettingsStore store;
    void SetUp() override { engine::SettingsStore::SetDefault(&store); }
    void TearDown() override { engine::SettingsStore::SetDefault(nullptr); }

    // Returns the problems as text and leaves the summary in the member `summary`, which each call
    // overwrites; read it before checking another folder.
    std::vector<std::string> Check(const std::filesystem::path& dir) {
        GameDataMgr data;
        const auto result = CheckGameData(data, DataTextFromFolder(dir), dir);
        std::vector<std::string> out;
        for (const auto& p : result.problems) out.push_back(p.ToString());
        summary = result.summary.ToString();
        return out;
    }
    std::string summary;
};

// Searching backwards from position 0 can match only at the very start, so this is a prefix test:
// "common.csv:3:2:" matches a problem that begins so, not one that mentions it later.
bool Has(const std::vector<std::string>& problems, const std::string& start) {
    for (const auto& p : problems)
        if (p.rfind(start, 0) == 0) return true;
    return false;
}

// Captures standard output only. `status` receives what pclose returns, a wait status and not the
// bare exit code, so callers compare it with zero and nothing else. If the pipe can't be opened
// the output is empty and `status` keeps the caller's value.
std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    status = pclose(pipe);
    return out;
}

}  // namespace

TEST_F(Checker, ShippedDataIsClean) {
    const auto problems = Check(MORROWFEN_ASSETS_DIR);
    for (const auto& p : problems) ADD_FAILURE() << p;
    // The totals follow the shipped tables, so adding a character, level or pack means changing
    // this line and the same counts in the command-line test.
    EXPECT_EQ(summary, "16 characters, 62 skills, 10 fixed levels, 401 campaign levels, 83 reward lists, 18 packs");
}

TEST_F(Checker, ReportsEveryPlantedFaultWithItsLocation) {
    const auto problems = Check(std::filesystem::path(TEST_FIXTURES_DIR) / "broken");
    struct Planted {
        const char* fault;
        const char* where;
    };
    // Each `where` is only the beginning of the expected problem, so wording after it may change
    // freely. Two entries share dataChest.json:509:0 and are told apart by their message.
    const Planted planted[] = {
        {"float in an int cell", "userProgression.csv:3:1: column 'xpNeeded': '45.0' is not an integer"},
        {"letter in a number", "common.csv:3:2: column 'baseHealth': '11O' is not an integer"},
        {"misspelt header", "dataCharacter.csv:1:12: header 'IsMainCharacterX' binds no field"},
        {"field left without a column", "dataCharacter.csv:1:0: no column for the field 'IsMainCharacter'"},
        {"enumeration in the wrong case", "dataCharacter.csv:2:9: column 'Rarity': 'common' is no CharacterRarity"},
        {"skill entry without a level", "dataCharacter.csv:5:22: skillsLevelUnlock: entry 'KnockOut1'"},
        {"chance above 1", "skillData.csv:5:6: HitStun2: para2 is a fraction"},
        {"fractional count", "skillData.csv:37:5: ThunderLink: para1 is a whole count"},
        {"hand-made level past its table", "dataLevelFixed.csv:2:7: level 25 of CaveMan1"},
        {"campaign power past the tables", "dataCampain.csv:402:1: level index 400: teamPower 2000 can generate Common"},
        {"unknown reward id", "dataChest.json:509:0: list 'replayLevelCampain' line 3: unknown reward id"},
        {"tutorial reward gone", "dataChest.json:509:0: the tutorial's first victory must grant a character card"},
        {"repeated pack id", "dataShop.csv:9:1: pack 'packGold1' appears twice"},
        {"missing store pack", "dataShop.csv:1:0: the shop needs the pack 'packGem3'"},
    };
    // Only the planted faults are looked for; further problems from the same folder don't fail the
    // test.
    for (const Planted& p : planted) EXPECT_TRUE(Has(problems, p.where)) << p.fault << ": " << p.where;
}

TEST_F(Checker, CharacterWithoutABattleTemplateIsReported) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("morrowfen-check-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prefabs" / "Characters");
    fs::copy(fs::path(MORROWFEN_ASSETS_DIR) / "data", root / "data");
    // The tables are the shipped ones and each character but Wukong gets a file, so the missing
    // prefab is the only difference that can be reported. A bare "{}" is enough for this check.
    for (const auto& e : EnumEntries<CharacterID>())
        if (e.value != CharacterID::None && e.value != CharacterID::Wukong)
            std::ofstream(root / "prefabs" / "Characters" / (std::string(e.name) + ".json")) << "{}";
    const auto problems = Check(root);
    // Removed ahead of the assertions, because a failed ASSERT returns at once and would leave the
    // folder behind.
    fs::remove_all(root);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "dataCharacter.csv:16:4: Wukong: no prefab at prefabs/Characters/Wukong.json");
}

TEST_F(Checker, CommandLineExitsZeroWithASummaryOrListsProblems) {
    // ctest runs the tests from the build folder, where the tool is built.
    const std::filesystem::path tool = std::filesystem::current_path() / "apps" / "morrowfen-data" / "morrowfen-data";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "run from the build folder to test the command";
    int status = 0;
    std::string out = RunCommand(tool.string() + " check --assets " + MORROWFEN_ASSETS_DIR, status);
    EXPECT_EQ(status, 0);
    // Only the start of the output is compared, up to "; ". What follows includes the prefab
    // count, whose number is left open by the next check.
    EXPECT_EQ(out.rfind("morrowfen-data: ok: 16 characters, 62 skills, 10 fixed levels, 401 campaign levels, 83 reward "
                        "lists, 18 packs; ",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find(" prefabs, "), std::string::npos) << out;
    out = RunCommand(tool.string() + " check --assets " + (std::filesystem::path(TEST_FIXTURES_DIR) / "broken").string(), status);
    EXPECT_NE(status, 0);
    // The leading line break demands that the problem starts a line of its own, after at least one
    // earlier line.
    EXPECT_NE(out.find("\ncommon.csv:3:2: column 'baseHealth'"), std::string::npos) << out;
}

// The content beside the tables: each fault is reported by its file and the place in it, and one
// broken template is reported for the prefab that uses it as well.
TEST(AssetCheck, EveryPrefabAnimationSpriteAndMixerIsLoadedAndItsFaultsNamed) {
    const auto result = TalvexFramework::CheckAssets(std::filesystem::path(TEST_FIXTURES_DIR) / "content", nullptr);
    const char* expected[] = {
        "prefabs/Bad/Overflow.json:1:38: /children/0/scale: number overflow parsing '1e400'",
        "prefabs/Bad/MissingSprite.json: /children/0/components/0/sprite: sprites/no/such/picture",
        "prefabs/UsesBadTemplate.json: ",  // the template's fault again, for the prefab using it
        "anim/controller.json: /states/0/speed: expected a number",
        "anim/clip.json: line 1, column 12 (/length): number overflow",
        "sprites/huge.svg: SVG size 100000.000000 x 10.000000 is out of range",
        "audio/Mix.json: line 1, column 37 (/groups/0/volume): number overflow",
    };
    for (const char* e : expected) {
        // Searches inside each problem instead of at its start, so text in front of the file name
        // doesn't matter.
        const bool found = std::any_of(result.problems.begin(), result.problems.end(),
                                       [&](const std::string& p) { return p.find(e) != std::string::npos; });
        EXPECT_TRUE(found) << e;
    }
    // Together with the search above this rules out surprises: seven faults are expected, and an
    // eighth fails the test and gets the full list printed.
    EXPECT_EQ(result.problems.size(), std::size(expected));
    if (result.problems.size() != std::size(expected))
        for (const auto& p : result.problems) ADD_FAILURE() << p;
    EXPECT_EQ(result.summary.prefabs, 4);
    EXPECT_EQ(result.summary.animations, 2);
    EXPECT_EQ(result.summary.sprites, 2);
    EXPECT_EQ(result.summary.mixers, 1);
}
