/*
 * Runs the settings store against profile files in temporary folders, apart from the first test,
 * whose store is given no file. Most tests share one path: a first store writes and goes out of
 * scope, the file is left alone, overwritten, emptied or removed, and a second store opens it so
 * that its Outcome and values can be checked. The inner scopes matter, because a profile still
 * held by one store cannot be opened by another. The last test covers where the profile is placed
 * and changes process-wide state that it must put back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "IntegrityOf.h"
#include "TempDir.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/SettingsStore.h"

using engine::SettingsStore;

namespace {

// Truncating first means nothing of the old database survives past the new bytes, so the file ends
// up exactly as long as the given string. The stream closes on return, which puts the bytes in
// place before a store opens the file.
void Overwrite(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

TEST(SettingsStore, ReadsBackEachTypeAndDefaultsForMissingOrMistypedKeys) {
    SettingsStore s;
    EXPECT_FALSE(s.HasKey("gold"));
    EXPECT_EQ(s.GetInt("gold"), 0);
    EXPECT_EQ(s.GetInt("gold", 5), 5);
    s.SetInt("gold", 1000);
    s.SetFloat("volume", 0.25f);
    s.SetString("Team_0_slot_0", "BigFoot");
    EXPECT_TRUE(s.HasKey("gold"));
    EXPECT_EQ(s.GetInt("gold", 5), 1000);
    EXPECT_FLOAT_EQ(s.GetFloat("volume", 1.f), 0.25f);
    EXPECT_EQ(s.GetString("Team_0_slot_0", "None"), "BigFoot");
    // Another type under the key reads as the default instead of a wrong value.
    EXPECT_EQ(s.GetInt("Team_0_slot_0", -7), -7);
    EXPECT_EQ(s.GetString("gold", "x"), "x");
}

TEST(SettingsStore, WritesReachTheFileOnlyWhenCommittedAndSurviveReopening) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    {
        SettingsStore s(file);
        EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::Created);
        s.SetInt("gold", 1);
        s.SetString("teamCacheCampainLevel12", "{\"slots\":[]}");
        s.SetFloat("f", 2.5f);
        // Three different keys were set, so three writes wait; Commit then takes them all in one
        // go.
        EXPECT_EQ(s.PendingWriteCount(), 3u);
        EXPECT_TRUE(s.Commit());
        EXPECT_FALSE(s.HasPendingWrites());
        s.SetInt("gold", 2);  // committed by the destructor, as on quit
    }
    SettingsStore again(file);
    EXPECT_EQ(again.Outcome(), SettingsStore::OpenOutcome::Opened);
    EXPECT_TRUE(again.RecoveryNotice().empty());
    // Reading 2 rather than the committed 1 shows that the destructor saved the last write.
    EXPECT_EQ(again.GetInt("gold"), 2);
    EXPECT_EQ(again.GetString("teamCacheCampainLevel12"), "{\"slots\":[]}");
    EXPECT_FLOAT_EQ(again.GetFloat("f"), 2.5f);
}

TEST(SettingsStore, KilledBetweenFramesKeepsEveryCommittedWriteAndAnIntactDatabase) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    // The store has to die without its destructor, which would commit what is pending, so it lives
    // in a child process that can be killed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore s(file);
        for (int frame = 0; frame < 20; ++frame) {
            // Each frame writes its own number to all fifty keys and to "frame" before one commit.
            // After the kill, "frame" and "k49" must therefore agree on 19, the last of frames 0
            // to 19; differing numbers would mean a commit was saved in part.
            for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), frame);
            s.SetInt("frame", frame);
            s.Commit();
        }
        s.SetInt("frame", 999);  // written in a frame that never ends
        s.SetInt("uncommitted", 1);
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Proves the child was ended by a signal and did not reach the normal exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore s(file);
    EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::Opened);
    EXPECT_EQ(s.GetInt("frame"), 19);
    EXPECT_EQ(s.GetInt("k49"), 19);
    EXPECT_FALSE(s.HasKey("uncommitted"));
    // Closed first so that the integrity check reads a file no store is holding.
    s.Close();
    EXPECT_EQ(IntegrityOf(file), "ok");
}

TEST(SettingsStore, DamagedProfileIsRestoredFromTheLastGoodBackupAndSaysSo) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    {
        SettingsStore s(file);
        s.SetInt("gold", 1234);
        s.SetInt("levelcampain", 7);
    }  // a clean quit refreshes the backup
    ASSERT_TRUE(std::filesystem::exists(SettingsStore::BackupPathFor(file)));
    // A SQLite file starts with a fixed header text, so a file filled with one repeated byte
    // cannot pass for a database.
    Overwrite(file, std::string(4096, '\x5a'));

    SettingsStore s(file);
    EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::RestoredFromBackup);
    EXPECT_FALSE(s.RecoveryNotice().empty());
    EXPECT_EQ(s.GetInt("gold"), 1234);
    EXPECT_EQ(s.GetInt("levelcampain"), 7);
    // The damaged file is kept beside it for a human to look at.
    int kept = 0;
    // A find result of 0 means the name starts with the prefix, so only files moved aside are
    // counted.
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().find("profile.db.damaged-") == 0) ++kept;
    EXPECT_EQ(kept, 1);
}

TEST(SettingsStore, DamagedProfileWithoutUsableBackupStartsAfreshButNeverSilently) {
    struct Case {
        const char* name;
        bool damageBackupToo;
        bool foreignDatabase;
    };
    const Case cases[] = {{"garbage, no backup", false, false},
                          {"garbage, garbage backup", true, false},
                          {"another program's database", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path / "profile.db";
        // This file is a valid SQLite database, but it lacks the store's own table. It must end in
        // the same reset as garbage does.
        if (c.foreignDatabase) {
            sqlite3* db = nullptr;
            sqlite3_open(file.string().c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            Overwrite(file, "this is not a database at all, but it is long enough to look like one....");
            if (c.damageBackupToo) Overwrite(SettingsStore::BackupPathFor(file), "also garbage");
        }
        SettingsStore s(file);
        EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::ResetAfterDamage);
        EXPECT_FALSE(s.RecoveryNotice().empty());
        // After a reset the fresh profile has to accept and save writes, not merely open.
        s.SetInt("gold", 3);
        EXPECT_TRUE(s.Commit());
    }
}

// With a backup beside it, an absent or empty profile counts as lost progress. Without this rule
// it would look like a first start and open as Created, with no gold.
TEST(SettingsStore, MissingOrEmptiedProfileBesideItsBackupIsRestored) {
    for (const bool truncate : {false, true}) {
        SCOPED_TRACE(truncate ? "emptied" : "missing");
        TempDir dir;
        const auto file = dir.path / "profile.db";
        {
            SettingsStore s(file);
            s.SetInt("gold", 50);
        }
        if (truncate) Overwrite(file, "");
        else std::filesystem::remove(file);
        SettingsStore s(file);
        EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::RestoredFromBackup);
        EXPECT_EQ(s.GetInt("gold"), 50);
    }
}

TEST(SettingsStore, AutoCommitWritesEachValueAtOnce) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    SettingsStore s(file);
    s.SetAutoCommit(true);
    s.SetInt("a", 1);
    EXPECT_FALSE(s.HasPendingWrites());
}

TEST(AppPaths, OverrideWinsAndXdgDataHomeIsUsedOnlyWhenAbsolute) {
    TempDir dir;
    const char* oldXdg = getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    engine::AppPaths::SetApplicationName("morrowfen");
    EXPECT_EQ(engine::AppPaths::DefaultDataDirectory(), dir.path / "morrowfen");
    // The XDG rules require an absolute path, so a relative value has to be ignored rather than
    // resolved against the working folder.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_NE(engine::AppPaths::DefaultDataDirectory(), std::filesystem::path("relative/path/morrowfen"));
    engine::AppPaths::SetDataDirectory(dir.path / "custom");
    EXPECT_EQ(engine::AppPaths::ProfilePath(), dir.path / "custom" / "profile.db");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "custom"));
    // The folder override and the environment outlive this test, so both are put back for whatever
    // runs next in the process.
    engine::AppPaths::SetDataDirectory({});
    // The old pointer serves only as a flag here: a variable that was unset is removed again
    // instead of being left set to an empty value.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}
