// Analytics: names checked, events as JSON Lines in a file that rotates at 1 MiB, an optional
// collector that never holds up the game, and the battle's events reaching the service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LoopbackServer.h"
#include "battle/BattleAccess.h"
#include "core/GameEvents.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "services/AnalyticsFile.h"
#include "services/AnalyticsMemory.h"

using namespace TalvexFramework;
using testing_http::LoopbackServer;

namespace {

// Follows analytics events from the logged name to where they end up. AnalyticsLogMgr filters them
// and hands them to the one sink that is set; AnalyticsMemory keeps them for inspection, and
// AnalyticsFile writes them to disk and can post them to a collector. Lines reads a file back and
// parses each line, so a torn line throws and fails the test. AnalyticsFile writes behind the
// caller's back, so its file is read only after Flush or after the log has been closed.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { std::filesystem::create_directories(dir); }
    ~AnalyticsTest() override {
        // A test may point the sink at a local of its body, which is already destroyed here, so
        // the pointer must not stay behind for the next test.
        AnalyticsLogMgr::SetSink(nullptr);
        std::filesystem::remove_all(dir);
    }
    // The process id and the fixture's address keep apart the directories of test runs going on
    // side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("morrowfen-analytics-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    // Built from dir, so it has to be declared after it.
    std::filesystem::path file = dir / AnalyticsFile::kFileName;
};

TEST_F(AnalyticsTest, OnlyWellNamedEventsAreLogged) {
    AnalyticsMemory memory;
    AnalyticsLogMgr::SetSink(&memory);
    AnalyticsLogMgr::FireBaseLogEvent("WinCampain", {{"Level", 3}});
    AnalyticsLogMgr::FireBaseLogEvent(AnalyticsLogMgr::BuyPackEvent("packGem1"));
    // 40 characters is the longest name accepted; the list below tries 41.
    AnalyticsLogMgr::FireBaseLogEvent(std::string(40, 'a'));
    // Each name breaks one rule: empty, too long, a space, a letter outside ASCII, a line break, a
    // quote.
    for (std::string bad : {std::string(""), std::string(41, 'a'), std::string("Buy Pack"), std::string("BuyPack_\xc3\xa9"),
                            std::string("Win\nCampain"), std::string("a\"b")})
        AnalyticsLogMgr::FireBaseLogEvent(bad);
    AnalyticsLogMgr::FireBaseLogEvent("LoseCampain", {{"Le-vel", 1}});  // a bad parameter name drops the event
    const auto events = memory.events();
    // Ten calls were made and three events remain, so the refused ones are dropped whole, not
    // cleaned up and logged.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "WinCampain");
    // The int 3 is held as long long; std::get would throw for another type.
    EXPECT_EQ(std::get<long long>(events[0].parameters.at(0).second), 3);
    EXPECT_EQ(events[1].name, "BuyPack_packGem1");
}

TEST_F(AnalyticsTest, EventsAreJsonLinesAndTheFileRotatesAtOneMebibyteLosingNothing) {
    // With over 900 bytes a line, 2599 fillers come to more than 2.3 million bytes, past twice the
    // limit of 1048576.
    const std::string pad(900, 'x');
    int written = 0;
    {
        AnalyticsFile log(file, "");
        log.Log("WinCampain", {{"Level", 7}, {"note", std::string("quote \" and \\ back")}, {"ratio", 0.5}});
        log.Flush();
        const auto first = Lines(file);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0]["event"], "WinCampain");
        EXPECT_EQ(first[0]["params"]["Level"], 7);
        EXPECT_EQ(first[0]["params"]["note"], "quote \" and \\ back");
        EXPECT_EQ(first[0]["params"]["ratio"], 0.5);
        EXPECT_TRUE(first[0]["time"].get<std::string>().ends_with("Z"));
        written = 1;
        // Enough for two rotations.
        for (; written < 2600; ++written) log.Log("Filler", {{"pad", pad}, {"n", written}});
    }  // closing writes what is queued
    std::filesystem::path rotated = file;
    rotated += ".1";
    ASSERT_TRUE(std::filesystem::exists(rotated));
    EXPECT_LE(std::filesystem::file_size(file), AnalyticsFile::kRotateBytes);
    EXPECT_LE(std::filesystem::file_size(rotated), AnalyticsFile::kRotateBytes);
    // A line takes less than 1000 bytes, so a file that rotates only when the next line no longer
    // fits ends within 1000 bytes of the limit.
    EXPECT_GT(std::filesystem::file_size(rotated), AnalyticsFile::kRotateBytes - 1000);
    // The newest file ends with the last event; the rotated one ends where the newest begins.
    const auto current = Lines(file), previous = Lines(rotated);
    EXPECT_EQ(current.back()["params"]["n"], written - 1);
    // Consecutive numbers across the seam show that the rotation neither dropped an event nor
    // wrote one twice.
    EXPECT_EQ(previous.back()["params"]["n"].get<int>() + 1, current.front()["params"]["n"].get<int>());
}

TEST_F(AnalyticsTest, TheCollectorGetsEachEventAndAStalledOneHoldsNothingUp) {
    LoopbackServer collector;
    {
        AnalyticsFile log(file, collector.Url("/upload"));
        log.Log("WinCampain", {{"Level", 2}});
        // Closing can cut a running post short, as the second half relies on, so the event has to
        // be flushed to the collector first.
        log.Flush();
    }
    ASSERT_EQ(collector.forms().size(), 1u);
    EXPECT_EQ(collector.forms()[0].at("event"), "WinCampain");
    // The parameters travel as JSON text inside one form field and need parsing of their own.
    EXPECT_EQ(nlohmann::json::parse(collector.forms()[0].at("params"))["Level"], 2);

    // A collector that never answers: the writer is stuck in its first post while logging goes on;
    // closing cuts the post short and still writes every event to the file.
    const auto stalledFile = dir / "stalled.jsonl";
    {
        AnalyticsFile log(stalledFile, collector.Url("/slow"));
        log.Log("Tick", {{"n", 0}});
        // The file's appearance shows that the writer has begun; the deadline keeps a writer that
        // never does from hanging the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(stalledFile) && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        for (int i = 1; i < 100; ++i) log.Log("Tick", {{"n", i}});
    }
    // The one event before the wait and the 99 after it.
    EXPECT_EQ(Lines(stalledFile).size(), 100u);
}

TEST_F(AnalyticsTest, APlainHttpCollectorElsewhereIsNotUsedButTheFileStillIs) {
    {
        AnalyticsFile log(file, "http://collector.example.org/events");
        log.Log("WinCampain", {{"Level", 1}});
    }
    // The log was closed at the end of the scope, so the queued event must be on disk by now.
    EXPECT_EQ(Lines(file).size(), 1u);
}

TEST_F(AnalyticsTest, TheGamesBattleReportsItsOutcomeToTheService) {
    GameHarness game;
    // Calls the battle's reporting function directly, without playing a battle; the harness has
    // already connected it to the game's analytics.
    Morrowfen::battle::LogAnalytics("WinCampain", "Level", 4);
    auto events = game.analytics().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "WinCampain");
    EXPECT_EQ(events[0].parameters.at(0).first, "Level");
    EXPECT_EQ(std::get<long long>(events[0].parameters.at(0).second), 4);

    // A simulator's battle brings its own hub and reports nowhere.
    Morrowfen::battle::BattleServices simulated;
    // Only the event hub is filled in, so the next report has no analytics service to go to and
    // the count stays at 1.
    simulated.events = game.root().gameEvents.get();
    Morrowfen::battle::SetServices(simulated);
    Morrowfen::battle::LogAnalytics("LoseCampain", "Level", 1);
    // Takes back the borrowed hub pointer before the game that owns the hub is destroyed.
    Morrowfen::battle::SetServices({});
    EXPECT_EQ(game.analytics().events().size(), 1u);
}

}  // namespace
