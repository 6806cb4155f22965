// The remote configuration: its defaults, what a remote file may and may not change, and the fetch
// of both files from a configuration host on 127.0.0.1.
#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/ServerConfig.h"
#include "engine/core/Log.h"
#include "engine/harness/Harness.h"
#include "engine/platform/SettingsStore.h"
#include "persistence/PrefsMgr.h"
#include "services/RemoteConfigMgr.h"
#include "services/ServerMgr.h"

using namespace TalvexFramework;
using testing_http::LoopbackServer;

namespace {

// Checks the advert settings at three levels: the records and their parser alone, RemoteConfigMgr
// fetching both files from a local server, and the start-up of a whole game. A download finishes
// in real time, but its answer reaches the records only when a frame runs, so tests wait for the
// download first and step the harness after. The configuration host and the default settings store
// are process-wide and have to be put back after use. Defaults differ from the values served (60
// against 90, 15 or 20), which shows whether a record was replaced.
TEST(ModelConfigTest, DefaultsTurnEveryAdvertOnWithSixtySecondSpacing) {
    RemoteConfigMgr config(nullptr);
    // Spoils one value first, so the check below proves that LoadDefaultConfig overwrites what is
    // there.
    config.Android_config.admob_show_reward = 0;
    config.LoadDefaultConfig();
    const auto& c = config.GetConfigPlatform();
    // Compares addresses: the platform's record is the Android one itself, not a copy, so later
    // changes to it show through.
    EXPECT_EQ(&c, &config.Android_config);
    EXPECT_EQ(c.admob_show_banner, 1);
    EXPECT_EQ(c.admob_show_inter, 1);
    EXPECT_EQ(c.admob_show_reward, 1);
    EXPECT_EQ(c.inter_delay, 60);
    EXPECT_EQ(c.version_code, 0);
    EXPECT_EQ(config.Ios_config, c);
}

TEST(ModelConfigTest, ParseTakesTheFileAsTheAuthorityAndRefusesAnythingMistyped) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        int interDelay;  // when accepted
    };
    // Has no braces and no inter_delay, so that each case can add the key or leave it out.
    const std::string all =
        R"("admob_show_banner":1,"admob_show_inter":1,"admob_show_reward":1,"version_name":"2.1","version_code":21)";
    // Whole numbers out of range are clamped (999999 to 86400, -5 to 0), while a wrong type
    // refuses the whole file. 4294967296 is 2^32, which a plain cast to a 32-bit int would turn
    // into 0, so it has to be refused before any clamping.
    const Case cases[] = {
        {"full", "{" + all + R"(,"inter_delay":45})", true, 45},
        {"inter_delay left out reads 0", "{" + all + "}", true, 0},
        {"unknown keys are ignored", "{" + all + R"(,"inter_delay":45,"new_thing":[1,2]})", true, 45},
        {"a day at most", R"({"inter_delay":999999})", true, 86400},
        {"never negative", R"({"inter_delay":-5})", true, 0},
        {"number as text", R"({"inter_delay":"60"})", false, 0},
        {"fraction", R"({"inter_delay":1.5})", false, 0},
        {"null", R"({"admob_show_reward":null})", false, 0},
        {"boolean", R"({"admob_show_reward":true})", false, 0},
        {"too big for an int", R"({"inter_delay":4294967296})", false, 0},
        {"text field as number", R"({"version_name":2})", false, 0},
        {"not an object", "[1,2,3]", false, 0},
        {"broken", R"({"inter_delay":30,)", false, 0},
        {"empty", "", false, 0},
        {"over 64 KiB", "{" + std::string(70 * 1024, ' ') + "}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ModelConfigGameServer::Parse(c.text);
        // An ASSERT, because the code below reads r.config, which must hold a value when the case
        // is accepted.
        ASSERT_EQ(r.config.has_value(), c.accepted) << r.error;
        if (!c.accepted) {
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        EXPECT_EQ(r.config->inter_delay, c.interDelay);
    }
    const auto partial = ModelConfigGameServer::Parse(R"({"inter_delay":10})");
    ASSERT_TRUE(partial.config);
    // A missing key reads 0, not the default of 1; absentKeys is how a caller can tell "left out"
    // from "switched off".
    EXPECT_EQ(partial.config->admob_show_reward, 0);  // left out: off, as the file says
    EXPECT_NE(std::find(partial.absentKeys.begin(), partial.absentKeys.end(), "admob_show_reward"),
              partial.absentKeys.end());
}

class UpdateConfigTest : public ::testing::Test {
protected:
    UpdateConfigTest() {
        // The members are built before this body runs, so the store and the server's port are
        // ready to use.
        engine::SettingsStore::SetDefault(&store);
        // Shorter than the 20 seconds the tests wait, so a download that hangs ends with an error
        // before Wait gives up.
        server.requestDefaults.totalTimeout = 5.0;
        ServerConfig::SetConfigHost(http.Url("/"));
    }
    ~UpdateConfigTest() override {
        // std::nullopt removes the override, which is not the same as setting an empty host.
        ServerConfig::SetConfigHost(std::nullopt);
        // Runs before the members are destroyed, so the default never points at a dead store.
        engine::SettingsStore::SetDefault(nullptr);
    }
    // Lets both downloads finish for real, then runs the frame that takes them.
    void Update() {
        const auto downloads = config.UpdateConfig(&server);
        // A failed ASSERT leaves only this helper; the calling test still runs its own checks and
        // clean-up.
        ASSERT_EQ(downloads.size(), 2u);
        for (const auto& d : downloads) ASSERT_TRUE(d->Wait(20.0));
        // Waiting alone changes no record: the finished answers are taken up in this frame.
        h.Step();
    }
    std::string Stored(PrefKeyDeclare key) { return PrefsMgr::GetValue<std::string>(EnumKey::Of(key)); }

    engine::SettingsStore store;
    engine::Harness h;
    LoopbackServer http;
    ServerMgr server{nullptr};
    RemoteConfigMgr config{nullptr};
};

TEST_F(UpdateConfigTest, BothFilesReplaceTheirRecordsAndAreStored) {
    const std::string android = R"({"admob_show_banner":1,"admob_show_inter":1,"admob_show_reward":0,"inter_delay":90})";
    const std::string ios = R"({"admob_show_inter":1,"inter_delay":15})";
    http.Put("/Adc/dunemark_android.json", android);
    http.Put("/Adc/dunemark_ios.json", ios);
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so it has to be removed before the test ends.
    engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    Update();
    engine::SetLogSink({});
    // The file is the authority, but what it leaves out is said: here the switches it turns off.
    ASSERT_EQ(warnings.size(), 2u);
    for (const auto& w : warnings) EXPECT_NE(w.find("leaves out"), std::string::npos) << w;
    // The warnings come in the order of the downloads, Android first. Only the iOS text lacks
    // admob_show_reward, so its name must be in the second one; Android sets it to 0 outright,
    // which is not an omission.
    EXPECT_NE(warnings[1].find("admob_show_reward"), std::string::npos);
    EXPECT_EQ(config.GetConfigPlatform().inter_delay, 90);
    EXPECT_EQ(config.GetConfigPlatform().admob_show_reward, 0);
    EXPECT_EQ(config.Ios_config.inter_delay, 15);
    // What is stored is the text exactly as received, not the record written out again.
    EXPECT_EQ(Stored(PrefKeyDeclare::AndroidConfig), android);
    EXPECT_EQ(Stored(PrefKeyDeclare::IOSConfig), ios);
}

TEST_F(UpdateConfigTest, EachFileReplacesItsOwnRecordWhenItArrivesInEitherOrder) {
    // Holds back the Android answer, downloads[0], so that the iOS one is sure to arrive first.
    http.PutGated("/Adc/dunemark_android.json", R"({"admob_show_inter":1,"inter_delay":90})");
    http.Put("/Adc/dunemark_ios.json", R"({"admob_show_inter":1,"inter_delay":15})");
    const auto downloads = config.UpdateConfig(&server);
    ASSERT_EQ(downloads.size(), 2u);
    ASSERT_TRUE(downloads[1]->Wait(20.0));  // the second file answers first
    h.Step();
    EXPECT_EQ(config.Ios_config.inter_delay, 15);
    // Still the default: the iOS answer must not touch the other record or wait for it.
    EXPECT_EQ(config.Android_config.inter_delay, 60);
    http.OpenGate();
    ASSERT_TRUE(downloads[0]->Wait(20.0));
    // The late answer is taken up by a later frame and leaves the iOS value of 15 alone.
    h.Step();
    EXPECT_EQ(config.Android_config.inter_delay, 90);
    EXPECT_EQ(config.Ios_config.inter_delay, 15);
}

TEST_F(UpdateConfigTest, ABadAnswerChangesNothingAndStoresNothing) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // The last two bodies would parse, so only the status can be the reason to refuse them. The
    // oversized one is blanks between braces and fails by its size.
    const Case cases[] = {
        {"malformed", R"({"inter_delay":30,)", 200},
        {"wrong type", R"({"inter_delay":"30"})", 200},
        {"oversized", "{" + std::string(70 * 1024, ' ') + "}", 200},
        {"404 with a valid body", R"({"inter_delay":30})", 404},
        {"server error", R"({"inter_delay":30})", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case gives fresh hit counts and routes; on a shared one the first
        // case's answer would be served every time. Update waits for both downloads before this
        // server goes away.
        LoopbackServer bad;
        ServerConfig::SetConfigHost(bad.Url("/"));
        bad.Put("/Adc/dunemark_android.json", c.body, c.status);
        bad.Put("/Adc/dunemark_ios.json", c.body, c.status);
        Update();
        // Exactly one request: the file was really asked for, and a failure is not retried at
        // once.
        EXPECT_EQ(bad.Hits("/Adc/dunemark_android.json"), 1);
        // The record is shared by all cases, so an accepted body would show here as 30 instead of
        // 60.
        EXPECT_EQ(config.Android_config, ModelConfigGameServer::Defaults());
        EXPECT_EQ(config.Ios_config, ModelConfigGameServer::Defaults());
        // HasKey tells a missing entry from one stored with an empty text.
        EXPECT_FALSE(store.HasKey("AndroidConfig"));
        EXPECT_FALSE(store.HasKey("IOSConfig"));
    }
}

TEST_F(UpdateConfigTest, WithoutAHostNothingIsFetched) {
    ServerConfig::SetConfigHost("");
    // The file is there to be fetched, so zero hits after ten frames show that no request was
    // made.
    http.Put("/Adc/dunemark_android.json", R"({"inter_delay":5})");
    EXPECT_TRUE(config.UpdateConfig(&server).empty());
    h.Step(10);
    EXPECT_EQ(http.Hits("/Adc/dunemark_android.json"), 0);
    EXPECT_EQ(config.GetConfigPlatform(), ModelConfigGameServer::Defaults());
}

TEST_F(UpdateConfigTest, APlainHttpHostElsewhereIsRefused) {
    ServerConfig::SetConfigHost("http://cdn.example.org/");
    // A refused host still yields two downloads, which finish with an error; only a missing host
    // gives an empty list, as Update's own checks require.
    Update();
    EXPECT_EQ(config.GetConfigPlatform(), ModelConfigGameServer::Defaults());
}

TEST(StartUpConfigTest, TheRootFetchesTheFilesOnlyWhenAHostIsSet) {
    LoopbackServer http;
    http.Put("/Adc/dunemark_android.json", R"({"admob_show_inter":1,"admob_show_reward":1,"inter_delay":20})");
    http.Put("/Adc/dunemark_ios.json", R"({"inter_delay":20})");
    {
        // The host has to be set before the game is built, because the root decides on the fetch
        // at start-up.
        ServerConfig::SetConfigHost("");
        GameHarness game;
        game.StepSeconds(1);
        EXPECT_EQ(game.root().remoteConfigMgr->GetConfigPlatform().inter_delay, 60);
    }
    EXPECT_EQ(http.Hits("/Adc/dunemark_android.json"), 0);

    ServerConfig::SetConfigHost(http.Url("/"));
    GameHarness game;
    // The downloads began while the game was being built, so the override can go now without
    // affecting them.
    ServerConfig::SetConfigHost(std::nullopt);
    auto& config = *game.root().remoteConfigMgr;
    // The answers arrive in real time while frames pass quickly, so the test steps until both are
    // in, up to a generous limit.
    EXPECT_TRUE(game.StepUntil(
        [&] {
            // Gives the download and server threads a chance to run between frames.
            std::this_thread::yield();
            return config.GetConfigPlatform().inter_delay == 20 && config.Ios_config.inter_delay == 20;
        },
        200000));
}

}  // namespace
