// The persistent key-value settings store: int, float and text values under text keys, kept in one
// SQLite database. Writes are seen at once by reads and reach the disk together at Commit() (the
// frame loop commits at the end of every frame, on pause and on quit), so a crash loses at most the
// writes of the current frame and never leaves a half-written profile.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    // What opening found. A damaged file is never replaced silently: RecoveryNotice() says what
    // happened, for a message on screen, and the log has the details.
    enum class OpenOutcome { InMemory, Created, Opened, RestoredFromBackup, ResetAfterDamage };

    struct OpenOptions {
        // How long a database locked by another program (a backup or sync tool) is waited for at
        // open before the store gives up. Later commits wait only briefly and retry next frame.
        std::chrono::milliseconds busyWait{5000};
        // Called each time the database is found locked, with the time waited so far; it waits a
        // little and returns true to try again. Empty: sleep in small steps up to `busyWait`.
        std::function<bool(std::chrono::milliseconds waited)> waitWhileBusy;
    };

    // A store in memory only: nothing is kept after the process ends (tests, tools).
    SettingsStore();
    // Opens the database at `file`, creating it (and its folder) when missing, and holds the lock
    // file `file` + ".lock" while open. A file that SQLite proves damaged is moved aside and the
    // last good backup (`file` + ".bak") takes its place. Anything else that stops the profile
    // from being used (another copy of the game, a lock held too long, a read-only folder or file,
    // a full disk, a newer version) throws StoreUnavailable and leaves every file untouched.
    explicit SettingsStore(const std::filesystem::path& file);
    SettingsStore(const std::filesystem::path& file, OpenOptions options);
    ~SettingsStore();  // commits pending writes and refreshes the backup

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A missing key, or a key that holds another type, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Writes every value set since the last commit in one transaction. Returns false (and keeps
    // the writes pending for the next try) when the disk refuses them; the first refusal is logged
    // once and SaveProblem() says it for the player until a commit goes through again.
    bool Commit();
    const std::string& SaveProblem() const;
    bool HasPendingWrites() const;
    std::size_t PendingWriteCount() const;
    // Commits that wrote to the file since it was opened (the browser build copies the file to
    // persistent storage after them).
    std::uint64_t CommitCount() const;

    // With auto-commit on, every write is its own transaction (tools that write once and exit).
    void SetAutoCommit(bool on);
    bool AutoCommit() const;

    // Commits, copies the database to its backup and closes it; the store then lives on in memory.
    // Returns false when writes could not be saved (they are named in the log): the caller must
    // not report success.
    bool Close();

    OpenOutcome Outcome() const;
    // Empty unless the profile was found damaged at open; then a sentence for the player.
    const std::string& RecoveryNotice() const;
    const std::filesystem::path& Path() const;
    static std::filesystem::path BackupPathFor(const std::filesystem::path& file);

    // The process-wide store the game reads and writes. Until one is installed it is an in-memory
    // store, so code and tests that never open a profile still work.
    static SettingsStore& Default();
    static void SetDefault(SettingsStore* store);  // nullptr restores the in-memory one

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Commits the process-wide store when it goes out of scope: a frame, a tool command.
class SettingsCommitScope {
public:
    SettingsCommitScope() = default;
    ~SettingsCommitScope() { SettingsStore::Default().Commit(); }
    SettingsCommitScope(const SettingsCommitScope&) = delete;
    SettingsCommitScope& operator=(const SettingsCommitScope&) = delete;
};

}  // namespace engine
