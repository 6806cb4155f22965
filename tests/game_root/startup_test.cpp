// Start-up of the root: the manager order, the loading phase of 2.5 s of game time, the first-run
// seeding against later launches, the launch counter, the network wait of the service check, the
// screen set-up, and the profile commits at the end of a frame and on pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../persistence/FaultyVfs.h"
#include "QuietLog.h"
#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/GeneralVariables.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "core/TimeMgr.h"
#include "core/TutorialMgr.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "persistence/PrefsMgr.h"
#include "services/AdsMgr.h"
#include "services/IAPMgr.h"
#include "services/RemoteConfigMgr.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/PopupText.h"
#include "services/ServerMgr.h"
#include "audio/AudioMgr.h"
#include "assets/MaterialMgr.h"
#include "ui/framework/PopupMgr.h"
#include "assets/PrefabsMgr.h"
#include "assets/SpriteMgr.h"
#include "ui/framework/UIMgr.h"

using namespace TalvexFramework;

namespace {

// Start-up lines of the log, without the "startup: " prefix.
class LogCapture {
public:
    // Declare it before the harness: the harness already logs start-up lines in its constructor,
    // and a later capture would miss them. Locals are destroyed in reverse order, so the sink also
    // keeps its target while the harness is torn down.
    LogCapture() {
        engine::SetLogSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    // The sink holds a bare pointer to this object, so it has to be replaced before the vector of
    // lines goes.
    ~LogCapture() { InstallQuietLog(); }
    // Keeps the order of arrival and drops lines with another prefix, such as "services: ", so one
    // comparison checks both which start-up lines came and their sequence. The 9 is the length of
    // "startup: ".
    std::vector<std::string> Startup() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind("startup: ", 0) == 0) out.push_back(l.substr(9));
        return out;
    }
    // Matches a whole line with its prefix, unlike the shortened lines that Startup() returns.
    bool Has(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};

// The options carry a bare pointer, so a store must be declared before the harness and outlive it.
// Handing one store to several harnesses in turn plays later launches of the same profile.
GameHarness::Options WithStore(engine::SettingsStore* store, bool online = true) {
    GameHarness::Options o;
    o.store = store;
    o.online = online;
    return o;
}

TEST(StartupTest, RunsTheSequenceInOrder) {
    LogCapture log;
    GameHarness game;
    game.StepSeconds(GameConfig::DelayEnterGame);
    // The whole list is compared, so an added, lost or moved line fails too. Some numbers hang
    // together: the home camera's half-height of 9 gives a world 18 high, and 18 x 1080 / 608 =
    // 31.97 wide, so a change to the resolution's rounding shows in the world size as well.
    const std::vector<std::string> expected = {
        "root ready",
        "created GeneralVariables",
        "created PopupMgr",
        "created AudioMgr",
        "created IAPMgr",
        "created GameDataMgr",
        "created PrefabsMgr",
        "created SceneMgr",
        "created GameEvents",
        "created AdsMgr",
        "created TutorialMgr",
        "created UIMgr",
        "created ServerMgr",
        "created RemoteConfigMgr",
        "created SpriteMgr",
        "created MaterialMgr",
        "default remote configuration loaded",
        "resolution 1080x608 at 90 fps",
        "service check started",
        "launch 1",
        "world size 31.97 x 18.00",
        "loading",
        "loading done",
        "first play: profile seeded",
        "home scene entered",
        "tutorial started",
    };
    EXPECT_EQ(log.Startup(), expected);
}

TEST(StartupTest, EveryManagerKnowsTheRoot) {
    GameHarness game;
    GameMgr& root = game.root();
    EXPECT_EQ(GameMgr::instance, &root);
    EXPECT_EQ(root.generalVariables->gameMgr, &root);
    EXPECT_EQ(root.popupMgr->gameMgr, &root);
    EXPECT_EQ(root.audioMgr->gameMgr, &root);
    EXPECT_EQ(root.iAPMgr->gameMgr, &root);
    EXPECT_EQ(root.prefabMgr->gameMgr, &root);
    EXPECT_EQ(root.sceneMgr->gameMgr, &root);
    EXPECT_EQ(root.gameEvents->gameMgr, &root);
    EXPECT_EQ(root.adsMgr->gameMgr, &root);
    EXPECT_EQ(root.tutorialMgr->gameMgr, &root);
    EXPECT_EQ(root.uiMgr->gameMgr, &root);
    EXPECT_EQ(root.serverMgr->gameMgr, &root);
    EXPECT_EQ(root.remoteConfigMgr->gameMgr, &root);
    EXPECT_EQ(root.spriteMgr->gameMgr, &root);
    EXPECT_EQ(root.materialMgr->gameMgr, &root);
    // The profile raises its events on the root's hub.
    EXPECT_EQ(PrefsMgr::Events(), root.gameEvents.get());
    // Starts at a value the write below does not produce, so an event that never arrives is told
    // apart from one that does. The write goes through the static profile and has to come back
    // through this root's hub.
    int gold = -1;
    root.gameEvents->onGoldChange.Add(&game, [&](int v) { gold = v; });
    PrefsMgr::SetGold(42);
    EXPECT_EQ(gold, 42);
}

TEST(StartupTest, TablesAreLoadedBeforeTheRegistriesAreFilled) {
    GameHarness game;
    GameMgr& root = game.root();
    EXPECT_EQ(StaticVariable::maxLevelCampain, root.gameDataMgr->MaxLevelCampain());
    EXPECT_EQ(StaticVariable::MaxLevelCampainFixed, root.gameDataMgr->MaxLevelCampainFixed());
    EXPECT_GT(StaticVariable::maxLevelCampain, StaticVariable::MaxLevelCampainFixed);
    // Every character of the table has its template entry, under its own key.
    const auto& characters = root.gameDataMgr->dataCharacterMgr->detailDataCharacters;
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(characters.empty());
    for (const auto& c : characters) {
        auto it = root.prefabMgr->dictPrefabs.find(EnumKey::Of(c.Id));
        // Fatal, because the next line dereferences the iterator.
        ASSERT_NE(it, root.prefabMgr->dictPrefabs.end()) << EnumName(c.Id);
        EXPECT_EQ(it->second.resoucePath, c.prefabPath);
    }
    // The exact sum also rules out clashing keys: a character sharing its key with a prefab name
    // or with another character would leave the dictionary one entry short.
    EXPECT_EQ(root.prefabMgr->dictPrefabs.size(), EnumCount<PrefabName>() + characters.size());
}

// The harness's constructor throws here, so its destructor does not run. The two null checks
// therefore show that unwinding a half-built root is enough to clear the static instance and the
// profile's event hub.
TEST(StartupTest, BrokenTablesStopTheStartUp) {
    GameHarness::Options o;
    o.dataSource = DataTextFromMap({});
    LogCapture log;
    EXPECT_THROW(GameHarness game(o), DataLoadError);
    EXPECT_FALSE(log.Has("startup: created GameDataMgr"));
    EXPECT_EQ(GameMgr::instance, nullptr);
    EXPECT_EQ(PrefsMgr::Events(), nullptr);
}

// The inner scope ends the harness before the last checks. Both pointers are static, so if they
// were not cleared they would dangle into whatever test runs next in the process.
TEST(StartupTest, InstanceIsClearedWhenTheRootGoes) {
    {
        GameHarness game;
        EXPECT_NE(GameMgr::instance, nullptr);
    }
    EXPECT_EQ(GameMgr::instance, nullptr);
    EXPECT_EQ(PrefsMgr::Events(), nullptr);
}

// The load count is 1 while loading runs and 0 once it is over. The ten paused seconds add nothing
// to game time, then come 2.4 and 0.1, so the change falls within the last step.
TEST(StartupTest, LoadingLastsTwoAndAHalfSecondsOfGameTime) {
    LogCapture log;
    GameHarness game;
    GameMgr& root = game.root();
    EXPECT_EQ(root.ReportLoadAsyncDone(), 1);
    EXPECT_EQ(TimeMgr::markTimeEnterGame, 0.f);
    // A pause during loading holds it.
    engine::Time::SetTimeScale(0.f);
    game.StepSeconds(10);
    EXPECT_EQ(root.ReportLoadAsyncDone(), 1);
    engine::Time::SetTimeScale(1.f);
    game.StepSeconds(2.4);
    EXPECT_EQ(root.ReportLoadAsyncDone(), 1);
    EXPECT_FALSE(log.Has("startup: loading done"));
    game.StepSeconds(0.1);
    EXPECT_EQ(root.ReportLoadAsyncDone(), 0);
    EXPECT_TRUE(log.Has("startup: loading done"));
}

// The write of 0 is what ends loading, and it does so inside the setter: no frame is stepped
// between the write and the log line.
TEST(StartupTest, WritingANonZeroLoadCountOnlyStoresIt) {
    LogCapture log;
    GameHarness game;
    game.root().SetReportLoadAsyncDone(3);
    EXPECT_EQ(game.root().ReportLoadAsyncDone(), 3);
    EXPECT_FALSE(log.Has("startup: loading done"));
    game.root().SetReportLoadAsyncDone(0);
    EXPECT_TRUE(log.Has("startup: loading done"));
}

TEST(StartupTest, LoadingCoverIsHiddenWhenLoadingEnds) {
    GameHarness::Options o;
    o.start = false;
    GameHarness game(o);
    GameMgr& root = game.Start();
    engine::Node* cover = engine::Node::Create("firstLoading");
    // The cover is handed over after Start(), so the pointer is read when loading ends and not
    // kept from the start-up. The checks lie on both sides of the 2.5 s, at 2.4 and 2.6.
    root.popupMgr->ObjectLoading = cover;
    game.StepSeconds(2.4);
    EXPECT_TRUE(cover->activeSelf());
    game.StepSeconds(0.2);
    EXPECT_FALSE(cover->activeSelf());
}

// Two launches share one store. The inner scope destroys the first harness before the second is
// built, as only one root can be the static instance.
TEST(StartupTest, FirstStartSeedsTheProfileLaterStartsShowThePackOffer) {
    engine::SettingsStore store;
    {
        LogCapture log;
        GameHarness game(WithStore(&store));
        game.StepSeconds(GameConfig::DelayEnterGame);
        EXPECT_TRUE(log.Has("startup: first play: profile seeded"));
        EXPECT_FALSE(log.Has("startup: pack offer shown"));
        EXPECT_FALSE(PrefsMgr::IsFirstPlay());
        EXPECT_EQ(PrefsMgr::Gold(), 1000);
        EXPECT_EQ(PrefsMgr::LevelCampain(), 0);
        EXPECT_EQ(PrefsMgr::ExpPlayer(), 0);
        // Owning one card goes with level 0, which is a real level here and not a sign of a
        // missing character.
        for (CharacterID id : {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot}) {
            EXPECT_EQ(PrefsMgr::GetCardCharacter(id), 1) << EnumName(id);
            EXPECT_EQ(PrefsMgr::GetLevelCharacter(id), 0) << EnumName(id);
        }
        EXPECT_EQ(PrefsMgr::GetCardCharacter(CharacterID::SugarBeet), 0);
        EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(0, 0), CharacterID::BoxingChicken);
        EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(0, 1), CharacterID::CaveMan2);
        EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(0, 2), CharacterID::BigFoot);
        EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(0, 3), CharacterID::None);
        EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::EnterBattle);
        // Already off although the step above shows the tutorial under way: the flag tells whether
        // it is still to be run, not whether it is running.
        EXPECT_FALSE(PrefsMgr::IsRunTutorial());
        PrefsMgr::SetGold(50);  // spent before the player leaves
    }
    // A fresh capture, so that lines from the first launch can neither satisfy nor break the
    // checks below.
    LogCapture log;
    GameHarness game(WithStore(&store));
    game.StepSeconds(GameConfig::DelayEnterGame);
    EXPECT_TRUE(log.Has("startup: pack offer shown"));
    EXPECT_FALSE(log.Has("startup: first play: profile seeded"));
    EXPECT_FALSE(log.Has("startup: tutorial started"));
    // Seeding a second time would have put this back to 1000.
    EXPECT_EQ(PrefsMgr::Gold(), 50);
    // A static that the first launch left at EnterBattle in this same process, so None also shows
    // that it was reset in between.
    EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::None);
    EXPECT_TRUE(log.Has("startup: home scene entered"));
}

TEST(StartupTest, LaunchCounterGrowsByOnePerStart) {
    engine::SettingsStore store;
    for (int launch = 1; launch <= 3; ++launch) {
        GameHarness game(WithStore(&store));
        // Read before a frame is stepped: the counter has already gone up when the harness is
        // built.
        EXPECT_EQ(PrefsMgr::GetValue<int>(EnumKey::Of(PrefKeyDeclare::SessionPlay)), launch);
        game.StepSeconds(5);  // frames never count as launches
        EXPECT_EQ(PrefsMgr::GetValue<int>(EnumKey::Of(PrefKeyDeclare::SessionPlay)), launch);
    }
}

TEST(StartupTest, WithoutNetworkTheGameStillStartsAndServicesWait) {
    LogCapture log;
    GameHarness game(WithStore(nullptr, false));
    const char* servicesLine = "services: network reachable, purchases and adverts initialised";
    game.StepSeconds(GameConfig::DelayEnterGame);
    EXPECT_TRUE(log.Has("startup: home scene entered"));
    EXPECT_FALSE(log.Has(servicesLine));
    // It looks once per frame.
    const int before = game.network().queries();
    game.Step(10);
    EXPECT_EQ(game.network().queries(), before + 10);
    game.network().SetReachable(true);
    game.Step();
    EXPECT_TRUE(log.Has(servicesLine));
    // And ends once it has started them.
    const int after = game.network().queries();
    // Going offline again would set a wait that was still running to querying once a frame, and
    // ten frames would show it.
    game.network().SetReachable(false);
    game.Step(10);
    EXPECT_EQ(game.network().queries(), after);
    // An exact count, since Has() would also pass if the services were initialised twice.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), servicesLine), 1);
}

TEST(StartupTest, OnlineServicesStartAtOnce) {
    LogCapture log;
    GameHarness game;
    EXPECT_TRUE(log.Has("services: network reachable, purchases and adverts initialised"));
    // The single look happens while the harness is built, and as it succeeds no wait is left to
    // look again.
    EXPECT_EQ(game.network().queries(), 1);
}

// A raw screen size, the percentage passed to Setresolution, and the size expected from it. Below
// the cap both sides are multiplied by the percentage; at the cap the height is the raw height x
// 1080 / raw width, as in 1080 x 1080 / 1920 = 607.5.
struct ResolutionCase {
    int width, height;
    float percent;
    int expectWidth, expectHeight;
};

TEST(ResolutionTest, CapsTheWidthAt1080AndRoundsHalvesToEven) {
    const ResolutionCase cases[] = {
        {1440, 3200, 1.f, 1080, 2400},  // wider than 1080: scaled by 1080 / 1440
        {720, 1280, 1.f, 720, 1280},    // narrower: kept
        {1920, 1080, 1.f, 1080, 608},   // 607.5 rounds to the even 608
        {1080, 1920, 1.f, 1080, 1920},  // exactly 1080 takes the capped branch, same result
        {2000, 1000, 0.5f, 1000, 500},  // the percentage brings it below 1080
        {2400, 1000, 0.5f, 1080, 450},  // still 1200 wide: the cap ignores the percentage
        {1001, 1003, 0.5f, 500, 502},   // 500.5 -> 500, 501.5 -> 502
        {1170, 2532, 1.f, 1080, 2337},  // 2337.23
    };
    for (const auto& c : cases) {
        GameHarness::Options o;
        o.screenWidth = c.width;
        o.screenHeight = c.height;
        GameHarness game(o);
        // The start-up has already changed the resolution, so the raw size is put back first.
        // Windowed mode and 30 fps are chosen to differ from the expected result, so the checks
        // below pass only if Setresolution sets both itself.
        engine::Screen::SetResolution(c.width, c.height, false);
        engine::Application::SetTargetFrameRate(30);
        game.root().Setresolution(c.percent);
        EXPECT_EQ(engine::Screen::width(), c.expectWidth) << c.width << "x" << c.height << " p " << c.percent;
        EXPECT_EQ(engine::Screen::height(), c.expectHeight) << c.width << "x" << c.height << " p " << c.percent;
        EXPECT_TRUE(engine::Screen::fullScreen());
        EXPECT_EQ(engine::Application::targetFrameRate(), 90);
    }
}

// orthographicSize is half the visible height, so 12.4 gives 24.8, and the portrait shape makes
// the width 24.8 x 1080 / 1920 = 13.95. The sizes are stored values: after changing the camera or
// the screen, SetGameConfig() has to run for them to follow.
TEST(ResolutionTest, WorldSizeFollowsTheCameraAndTheScreenShape) {
    GameHarness game;
    game.root().mainCamera->orthographicSize = 12.4f;
    engine::Screen::SetResolution(1080, 1920, true);
    game.root().SetGameConfig();
    EXPECT_FLOAT_EQ(StaticVariable::screenHeight, 24.8f);
    EXPECT_FLOAT_EQ(StaticVariable::screenWidth, 24.8f * 1080.f / 1920.f);
}

TEST(CameraTest, ASceneWithoutCameraGetsOneAtTheHomePose) {
    GameHarness game;
    engine::Camera* cam = game.root().mainCamera;
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(engine::Camera::main(), cam);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9.f);
    EXPECT_EQ(cam->node()->position(), GameConfig::CamPosHome);
    EXPECT_FLOAT_EQ(StaticVariable::screenHeight, 18.f);
}

// Holding back the start leaves room to put a camera into the scene first. A camera count of one
// shows that the root took it over and added none, and its own half-height of 5 is kept, giving a
// world 10 high.
TEST(CameraTest, TheScenesOwnCameraIsUsed) {
    GameHarness::Options o;
    o.start = false;
    GameHarness game(o);
    auto* cam = engine::Node::Create("Scene Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 5.f;
    game.Start();
    EXPECT_EQ(game.root().mainCamera, cam);
    EXPECT_EQ(engine::Camera::allCameras().size(), 1u);
    EXPECT_FLOAT_EQ(StaticVariable::screenHeight, 10.f);
}

TEST(ProfileCommitTest, WritesReachTheDiskAtTheEndOfTheFrameAndOnPause) {
    // The process id keeps test runs going on side by side out of each other's files; the removal
    // clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("morrowfen_root_commit_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // Declared before the harness and inside the scope, so it outlives the game yet is closed
        // before the file is opened again below.
        engine::SettingsStore store(dir / "profile.db");
        GameHarness game(WithStore(&store));
        EXPECT_TRUE(store.HasPendingWrites());  // the launch counter, written during start-up
        game.Step();
        EXPECT_FALSE(store.HasPendingWrites());
        PrefsMgr::SetGem(7);
        EXPECT_TRUE(store.HasPendingWrites());
        // No frame is stepped after the write, so it is the pause itself that commits.
        game.world().SetApplicationPaused(true);
        EXPECT_FALSE(store.HasPendingWrites());
        game.world().SetApplicationPaused(false);
        PrefsMgr::SetGem(8);
        // Again no frame in between: quitting has to commit the 8, or the reopened file would
        // still hold the 7 from the pause.
        game.world().Quit();
        EXPECT_FALSE(store.HasPendingWrites());
    }
    {
        engine::SettingsStore reopened(dir / "profile.db");
        EXPECT_EQ(reopened.GetInt("gem"), 8);
    }
    std::filesystem::remove_all(dir);
}

TEST(ProfileCommitTest, ASaveThatFailsDuringPlayIsToldOnceAndTheWritesWaitForRoom) {
    const auto dir = std::filesystem::temp_directory_path() / ("morrowfen_root_full_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Outside the scope of the store, so that it is there before the store opens its file and
    // still there when the store closes it.
    FaultyVfs vfs;
    {
        engine::SettingsStore store(dir / "profile.db");
        GameHarness game(WithStore(&store));
        game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
        // Counts the messages still showing in the general popup layer and checks that each one
        // speaks of the full disk, so an unrelated message fails the test instead of being
        // counted.
        auto messages = [&] {
            int shown = 0;
            engine::Node* layer = game.root().popupMgr->trCanvasPopupGeneral;
            for (size_t i = 0; i < layer->childCount(); ++i)
                if (auto* t = layer->GetChild(i)->GetComponent<PopupText>(); t && t->node()->activeSelf()) {
                    EXPECT_NE(t->txt_content->text().find("disk is full"), std::string::npos) << t->txt_content->text();
                    ++shown;
                }
            return shown;
        };
        vfs.SetDiskFull(true);
        // A new value in each frame gives the commit at the frame's end something to write every
        // time, so all 30 frames run into the full disk.
        for (int frame = 0; frame < 30; ++frame) {
            PrefsMgr::SetGold(100 + frame);
            game.Step();
        }
        EXPECT_EQ(messages(), 1);  // once, not once a frame
        EXPECT_TRUE(store.HasPendingWrites());
        vfs.SetDiskFull(false);
        // Nothing new is written here: this frame's commit has to take the writes that were held
        // back.
        game.Step();
        EXPECT_FALSE(store.HasPendingWrites());
    }
    engine::SettingsStore reopened(dir / "profile.db");
    // The last value of the loop, 100 + 29, read from the file by a second store after the first
    // has closed.
    EXPECT_EQ(reopened.GetInt("gold"), 129);
    std::filesystem::remove_all(dir);
}

}  // namespace
