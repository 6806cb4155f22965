// kill -9 at random moments of a scripted play-through, many times over one profile: after every
// kill the profile opens as it is (never restored, never reset), SQLite finds it intact, every
// value of the last frame the game saw committed is there, and nothing committed goes backwards.
// The run count is MORROWFEN_CRASH_RUNS (default 20; `make crash-test` runs 1000), the seed of
// the kill moments MORROWFEN_CRASH_SEED (default 1).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "../persistence/IntegrityOf.h"
#include "../persistence/TempDir.h"
#include "core/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "persistence/DataTeamSave.h"
#include "persistence/PrefsMgr.h"

using TalvexFramework::PrefsMgr;

namespace {

long Setting(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// What frame `f` of the play-through has written by its end: every value follows from f, so a
// profile holding parts of two frames shows.
struct Expected {
    int gold, cards, level, campaign;
    std::string teamCache;
    explicit Expected(int f)
        : gold(1000 + 7 * f), cards(2 * f), level(f / 5), campaign(f / 10), teamCache(TeamAt(f)) {}
    static std::string TeamAt(int f) {
        TalvexFramework::DataTeamSave t;
        t.slots[0] = {CharacterID::BigFoot, f % 7};
        return t.ToJson();
    }
};

// One frame of play as the game writes it: rewards, a card, an upgrade now and then, campaign
// progress, the cached opponent, the team; committed together at the end of the frame.
void PlayFrame(int f) {
    const Expected e(f);
    PrefsMgr::SetGold(e.gold);
    PrefsMgr::SetCardCharacter(CharacterID::BigFoot, e.cards);
    PrefsMgr::SetLevelCharacter(CharacterID::BigFoot, e.level);
    PrefsMgr::SetLevelCampain(e.campaign);
    PrefsMgr::SaveTeamLevelCampain(e.teamCache, 12);
    PrefsMgr::SetTeam(f % 3, f % 6, CharacterID::BigFoot);
    engine::SettingsStore::Default().SetInt("frame", f);
}

// The game in a child: continues the play-through from what the profile holds, reporting each
// frame once its commit went through.
[[noreturn]] void Game(const std::filesystem::path& file, int reportFd) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    engine::SettingsStore store(file);
    engine::SettingsStore::SetDefault(&store);
    for (int f = store.GetInt("frame", 0) + 1;; ++f) {
        PlayFrame(f);
        if (store.Commit() && ::write(reportFd, &f, sizeof f) != sizeof f) ::_exit(3);
    }
}

}  // namespace

TEST(KillNine, NoCommittedValueIsLostOrGoesBackwardsAndTheProfileStaysIntact) {
    const long runs = Setting("MORROWFEN_CRASH_RUNS", 20);
    std::mt19937 rng(static_cast<uint32_t>(Setting("MORROWFEN_CRASH_SEED", 1)));
    TempDir dir;
    const auto file = dir.path / "profile.db";
    const auto start = std::chrono::steady_clock::now();
    int committed = 0;  // the last frame a child reported committed
    for (long run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int p[2];
        ASSERT_EQ(::pipe(p), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(p[0]);
            Game(file, p[1]);
        }
        ::close(p[1]);
        // One kill in ten lands while the game opens its profile; the others after a random number
        // of frames, at whatever point the game has reached by then.
        const int frames = std::uniform_int_distribution<int>(0, 9)(rng) == 0
                               ? 0
                               : std::uniform_int_distribution<int>(1, 40)(rng);
        for (int i = 0, f = 0; i < frames && ::read(p[0], &f, sizeof f) == sizeof f; ++i) committed = f;
        ::kill(pid, SIGKILL);
        for (int f = 0; ::read(p[0], &f, sizeof f) == sizeof f;) committed = f;  // told before it died
        ::close(p[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself: " << status;

        ASSERT_EQ(IntegrityOf(file), "ok");
        engine::SettingsStore store(file);
        // Never found damaged: not restored from the backup, not started afresh.
        ASSERT_NE(store.Outcome(), engine::SettingsStore::OpenOutcome::RestoredFromBackup);
        ASSERT_NE(store.Outcome(), engine::SettingsStore::OpenOutcome::ResetAfterDamage);
        const int f = store.GetInt("frame");
        ASSERT_GE(f, committed) << "a committed frame was lost";
        if (f == 0) continue;
        const Expected e(f);
        ASSERT_EQ(store.GetInt("gold"), e.gold);
        ASSERT_EQ(store.GetInt("Card_BigFoot"), e.cards);
        ASSERT_EQ(store.GetInt("Level_BigFoot"), e.level);
        ASSERT_EQ(store.GetInt("levelcampain"), e.campaign);
        ASSERT_EQ(store.GetString("teamCacheCampainLevel12"), e.teamCache);
        committed = f;  // what this run left is the floor of the next
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kill -9: %ld runs, last committed frame %d, %.1f s\n", runs, committed, seconds);
}
