// The profile is replaced by its backup only when SQLite proves it damaged. Everything else that
// stops it from being used refuses to open, says why, and leaves the player's progress as it was.
#include <gtest/gtest.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "FaultyVfs.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoreUnavailable.h"

using engine::SettingsStore;
using engine::StoreUnavailable;
using Reason = engine::StoreUnavailable::Reason;

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A profile with progress in it, closed cleanly (so its backup exists too).
void MakeProfile(const std::filesystem::path& file, int gold) {
    SettingsStore s(file);
    s.SetInt("gold", gold);
    s.SetInt("levelcampain", 7);
}

// The reason the store refuses to open `file`, or nullopt when it opens.
std::optional<Reason> RefusalOf(const std::filesystem::path& file, SettingsStore::OpenOptions o = {}) {
    try {
        SettingsStore s(file, std::move(o));
        return std::nullopt;
    } catch (const StoreUnavailable& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        return e.reason();
    }
}

int FilesNamed(const std::filesystem::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

// The progress is there, nothing was moved aside, and the store opens as usual.
void ExpectProgressIntact(const std::filesystem::path& file, int gold) {
    EXPECT_EQ(FilesNamed(file.parent_path(), "profile.db.damaged-"), 0);
    SettingsStore s(file);
    EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::Opened);
    EXPECT_TRUE(s.RecoveryNotice().empty());
    EXPECT_EQ(s.GetInt("gold"), gold);
    EXPECT_EQ(s.GetInt("levelcampain"), 7);
}

// Runs `body` in a child process; a root test runner drops to the user nobody first, so that file
// modes are obeyed as they are for a player. The child's complaint (empty: none) comes back.
std::string InChildAsPlayer(const std::function<std::string()>& body) {
    int p[2];
    if (::pipe(p) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        std::string result;
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                                ::setresuid(65534, 65534, 65534) != 0))
            result = "SKIP cannot drop privileges";
        else
            result = body();
        (void)!::write(p[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(p[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the child died";
    return out;
}

// A child process that opens the profile with SQLite and holds an exclusive lock on it until told.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            const bool locked = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                                 "SELECT count(*) FROM prefs;",
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
            char c = locked ? 'L' : 'E';
            (void)!::write(toParent_[1], &c, 1);
            (void)!::read(toChild_[0], &c, 1);  // wait to be told
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            c = 'R';
            (void)!::write(toParent_[1], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        (void)!::read(toParent_[0], &c, 1);
        locked_ = c == 'L';
    }
    ~LockHolder() {
        Release();
        ::waitpid(pid_, nullptr, 0);
    }
    bool locked() const { return locked_; }
    // Lets go of the lock and waits until it is gone.
    void Release() {
        if (released_) return;
        released_ = true;
        char c = 'x';
        (void)!::write(toChild_[1], &c, 1);
        (void)!::read(toParent_[0], &c, 1);
    }

private:
    int toChild_[2]{-1, -1}, toParent_[2]{-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false, released_ = false;
};

}  // namespace

TEST(ProfileSafety, ProfileLockedByAnotherProgramIsWaitedForThenRefusedNeverTakenForDamage) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    MakeProfile(file, 1234);
    {
        LockHolder other(file);
        ASSERT_TRUE(other.locked());
        // The lock outlasts the wait: refused, with nothing moved aside or restored.
        int waits = 0;
        SettingsStore::OpenOptions o;
        o.waitWhileBusy = [&](std::chrono::milliseconds) { return ++waits < 4; };
        EXPECT_EQ(RefusalOf(file, o), Reason::Busy);
        EXPECT_EQ(waits, 4);
    }
    ExpectProgressIntact(file, 1234);

    // Released while the game waits (a backup tool finishing): the profile opens as usual.
    LockHolder other(file);
    ASSERT_TRUE(other.locked());
    SettingsStore::OpenOptions o;
    o.waitWhileBusy = [&](std::chrono::milliseconds) {
        other.Release();
        return true;
    };
    SettingsStore s(file, o);
    EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::Opened);
    EXPECT_TRUE(s.RecoveryNotice().empty());
    EXPECT_EQ(s.GetInt("gold"), 1234);
}

TEST(ProfileSafety, SecondCopyOfTheGameIsRefusedAtOnce) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    MakeProfile(file, 55);
    {
        SettingsStore first(file);
        int waits = 0;
        SettingsStore::OpenOptions o;
        o.waitWhileBusy = [&](std::chrono::milliseconds) { return ++waits < 100; };
        EXPECT_EQ(RefusalOf(file, o), Reason::InUse);
        EXPECT_EQ(waits, 0);  // at once, without waiting
        first.SetInt("gold", 56);
    }
    // Another process (a second copy started from the desktop) is refused the same way, and the
    // lock dies with the process that held it.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        SettingsStore s(file);
        char c = 'o';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(go[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(RefusalOf(file), Reason::InUse);
    (void)!::write(go[1], &c, 1);
    ::waitpid(pid, nullptr, 0);
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("gold"), 56);
}

TEST(ProfileSafety, ReadOnlyFolderOrFileIsRefusedBeforePlayAndLosesNothing) {
    struct Case {
        const char* name;
        bool folder;
    };
    for (const Case c : {Case{"read-only folder", true}, Case{"read-only file", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::permissions(dir.path, std::filesystem::perms::all);
        // The folder is the player's own (made by the child), so the child can change its mode.
        const auto folder = dir.path / "morrowfen";
        const auto file = folder / "profile.db";
        const std::string complaint = InChildAsPlayer([&]() -> std::string {
            MakeProfile(file, 900);
            const std::string before = Bytes(file);
            const auto& target = c.folder ? folder : file;
            ::chmod(target.c_str(), c.folder ? 0555 : 0444);
            const auto refusal = RefusalOf(file);
            const bool untouched = Bytes(file) == before;
            ::chmod(target.c_str(), c.folder ? 0777 : 0644);
            if (refusal != Reason::ReadOnly) return "not refused as read-only";
            if (!untouched) return "the file was changed";
            return "";
        });
        if (complaint.rfind("SKIP", 0) == 0) GTEST_SKIP() << complaint;
        EXPECT_EQ(complaint, "");
        ExpectProgressIntact(file, 900);
    }
}

TEST(ProfileSafety, ProfileOfANewerVersionIsRefusedAndLeftUntouched) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    MakeProfile(file, 77);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=2;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = Bytes(file);

    EXPECT_EQ(RefusalOf(file), Reason::NewerVersion);
    EXPECT_EQ(Bytes(file), before);  // not even switched to the write-ahead log
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    EXPECT_EQ(FilesNamed(dir.path, "profile.db.damaged-"), 0);
}

TEST(ProfileSafety, FullDiskAtStartIsRefusedAndLeavesNoHalfMadeProfile) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    FaultyVfs vfs;
    vfs.SetDiskFull(true);
    EXPECT_EQ(RefusalOf(file), Reason::DiskFull);
    EXPECT_FALSE(std::filesystem::exists(file));
    vfs.SetDiskFull(false);
    SettingsStore s(file);
    EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::Created);
}

TEST(ProfileSafety, FullDiskDuringPlayKeepsTheWritesSaysSoOnceAndSavesThemWhenThereIsRoom) {
    TempDir dir;
    const auto file = dir.path / "profile.db";
    MakeProfile(file, 10);
    FaultyVfs vfs;
    std::vector<std::string> errors;
    engine::SetLogSink([&](engine::LogLevel l, std::string_view m) {
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    {
        SettingsStore s(file);
        vfs.SetDiskFull(true);
        for (int frame = 0; frame < 50; ++frame) {
            s.SetInt("gold", 100 + frame);
            EXPECT_FALSE(s.Commit());
        }
        EXPECT_GT(vfs.refusedWrites(), 0);
        EXPECT_EQ(errors.size(), 1u) << "told once, not once a frame";
        EXPECT_NE(s.SaveProblem().find("disk is full"), std::string::npos) << s.SaveProblem();
        EXPECT_EQ(s.GetInt("gold"), 149);  // the game goes on with its own values
        EXPECT_TRUE(s.HasPendingWrites());

        vfs.SetDiskFull(false);
        EXPECT_TRUE(s.Commit());
        EXPECT_TRUE(s.SaveProblem().empty());
        s.SetInt("gold", 150);
        // Full again at quit: Close says the last writes are lost instead of reporting success.
        vfs.SetDiskFull(true);
        EXPECT_FALSE(s.Close());
        vfs.SetDiskFull(false);
    }
    engine::SetLogSink({});
    SettingsStore s(file);
    EXPECT_EQ(s.Outcome(), SettingsStore::OpenOutcome::Opened);
    EXPECT_EQ(s.GetInt("gold"), 149);
}
