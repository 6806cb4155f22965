#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <system_error>
#include <thread>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/StoreUnavailable.h"

namespace engine {
namespace {

// Marks our databases, so a foreign SQLite file in the profile's place counts as damaged.
constexpr int kApplicationId = 0x4D524F57;  // "MROW"
constexpr int kSchemaVersion = 1;

enum class ValueType : int { Int = 0, Float = 1, Text = 2 };
using Value = std::variant<int, float, std::string>;

ValueType TypeOf(const Value& v) { return static_cast<ValueType>(v.index()); }

class Db {
public:
    Db() = default;
    ~Db() { Close(); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool Open(const std::filesystem::path& file, int flags) {
        Close();
        const int rc = sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            Fail(rc, db_ ? sqlite3_errmsg(db_) : "out of memory");
            Close();
            return false;
        }
        return true;
    }
    void Close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* get() const { return db_; }

    bool Exec(const char* sql) {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            Fail(sqlite3_extended_errcode(db_), msg ? msg : sqlite3_errmsg(db_));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }
    // First column of the first row of a query, as text; nullopt-like empty on failure.
    bool QueryText(const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            Fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
            return false;
        }
        const int rc = sqlite3_step(st);
        bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        } else if (!ok) {
            Fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
        }
        sqlite3_finalize(st);
        return ok;
    }
    const std::string& Error() const { return error_; }
    // The primary result code of the last failure. An I/O error whose cause the system names
    // (no space left, a read-only file system) is reported as that cause.
    int Code() const {
        if ((code_ & 0xff) == SQLITE_IOERR || (code_ & 0xff) == SQLITE_CANTOPEN) {
            if (errno_ == ENOSPC || errno_ == EDQUOT) return SQLITE_FULL;
            if (errno_ == EROFS || errno_ == EACCES || errno_ == EPERM) return SQLITE_READONLY;
        }
        return code_ & 0xff;
    }
    void Fail(int code, std::string why) {
        code_ = code;
        errno_ = db_ ? sqlite3_system_errno(db_) : 0;
        error_ = std::move(why);
    }

private:
    sqlite3* db_ = nullptr;
    int code_ = SQLITE_OK;
    int errno_ = 0;
    std::string error_;
};

std::string TimeStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

void RemoveSidecars(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file.string() + "-wal", ec);
    std::filesystem::remove(file.string() + "-shm", ec);
    std::filesystem::remove(file.string() + "-journal", ec);
}

// Moves a damaged database (and its journal files) aside, keeping it for a human to look at. The
// file is never deleted: when it cannot be moved, nothing is restored over it.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path target = file.string() + ".damaged-" + TimeStamp();
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec)
        throw StoreUnavailable(StoreUnavailable::Reason::ReadOnly,
                               "Your saved progress in " + file.string() +
                                   " looks damaged, but it cannot be moved aside to restore the last good copy (" +
                                   ec.message() + "). Nothing was changed.");
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path s = file.string() + side;
        if (std::filesystem::exists(s, ec)) std::filesystem::rename(s, target.string() + side, ec);
    }
    return target;
}

// Copies one open database into a file through SQLite's online backup, via a temporary file that
// is renamed into place, so the backup on disk is always a complete database.
bool BackupTo(sqlite3* from, const std::filesystem::path& target) {
    const std::filesystem::path tmp = target.string() + ".tmp";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(tmp.string().c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        if (to) sqlite3_close_v2(to);
        return false;
    }
    bool ok = false;
    if (sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main")) {
        ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
        sqlite3_backup_finish(b);
    }
    // The copy must not depend on a journal of its own.
    if (ok) ok = sqlite3_exec(to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(to);
    if (ok) {
        std::filesystem::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

// Copies the backup into the (vacated) place of the profile through a temporary file that is
// renamed into place without replacing anything: a live profile is never overwritten by a copy.
bool RestoreCopy(const std::filesystem::path& backup, const std::filesystem::path& file, std::string& why) {
    const std::filesystem::path tmp = file.string() + ".restoring";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    std::filesystem::copy_file(backup, tmp, ec);
#ifdef __EMSCRIPTEN__
    // A page is the only process on its files: a look before the rename is as good as an atomic check.
    if (!ec && std::filesystem::exists(file)) ec = std::make_error_code(std::errc::file_exists);
    if (!ec) std::filesystem::rename(tmp, file, ec);
#else
    if (!ec && ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0)
        ec = std::error_code(errno, std::generic_category());
#endif
    if (ec) {
        why = ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// What opening a database found.
enum class Verdict { Sound, Damaged, Refused };

// SQLite's word on a failure: only corruption proves a file damaged; anything else is the world
// around the file (a lock, the file system) and must not cost the player their profile.
Verdict VerdictOf(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? Verdict::Damaged : Verdict::Refused; }

StoreUnavailable::Reason ReasonOf(int code) {
    switch (code) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreUnavailable::Reason::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH: return StoreUnavailable::Reason::ReadOnly;
        case SQLITE_FULL: return StoreUnavailable::Reason::DiskFull;
        default: return StoreUnavailable::Reason::Unreadable;
    }
}

std::string Sentence(StoreUnavailable::Reason reason, const std::filesystem::path& file, const std::string& why) {
    const std::string f = file.string();
    switch (reason) {
        case StoreUnavailable::Reason::InUse:
            return "Another copy of the game is already using the profile " + f + ". Close it and start again.";
        case StoreUnavailable::Reason::Busy:
            return "The profile " + f + " is held by another program (a backup or sync tool?). Close it and start again.";
        case StoreUnavailable::Reason::ReadOnly:
            return "The profile " + f + " cannot be written (" + why +
                   "), so progress could not be saved. Make it writable and start again.";
        case StoreUnavailable::Reason::NewerVersion:
            return "The profile " + f + " was saved by a newer version of the game (" + why +
                   "). Update the game to go on playing; the profile was left untouched.";
        case StoreUnavailable::Reason::DiskFull:
            return "The disk that holds the profile " + f + " is full. Free some space and start again.";
        case StoreUnavailable::Reason::Unreadable: break;
    }
    return "The profile " + f + " cannot be used (" + why + "). Nothing was changed.";
}

bool Writable(const std::filesystem::path& p, std::string& why) {
    if (::access(p.c_str(), W_OK) == 0) return true;
    why = p.string() + ": " + std::strerror(errno);
    return false;
}

int BusyHandler(void* ctx, int) {
    auto& s = *static_cast<std::function<bool()>*>(ctx);
    return s() ? 1 : 0;
}

}  // namespace

struct SettingsStore::Impl {
    std::filesystem::path path;
    Db db;
    FileLock lock;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, Value, std::less<>> pending;
    std::uint64_t commits = 0;  // commits that wrote to the file
    sqlite3_stmt* upsert = nullptr;
    bool autoCommit = false;
    OpenOutcome outcome = OpenOutcome::InMemory;
    std::string notice;
    std::string saveProblem;  // non-empty while commits fail
    OpenOptions options;
    std::chrono::milliseconds waited{0};
    std::function<bool()> busy;  // the busy handler's view of `options`, for SQLite's C callback

    // The result of one attempt to open a file.
    struct Check {
        Verdict verdict = Verdict::Sound;
        StoreUnavailable::Reason reason = StoreUnavailable::Reason::Unreadable;  // when refused
        std::string why;
    };

    ~Impl() { Finalize(); }

    void Finalize() {
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        db.Close();
        lock.Release();
    }

    Check Failed(Verdict v, int code, std::string why) {
        db.Close();
        return {v, ReasonOf(code), std::move(why)};
    }
    Check FromDb() { return Failed(VerdictOf(db.Code()), db.Code(), db.Error()); }

    bool WaitWhileBusy() {
        if (options.waitWhileBusy) {
            if (!options.waitWhileBusy(waited)) return false;
            waited += std::chrono::milliseconds(50);
            return true;
        }
        if (waited >= options.busyWait) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        waited += std::chrono::milliseconds(50);
        return true;
    }

    // Opens `file` and checks it is a sound database of ours; fills `values` on success. Nothing
    // is written to a file whose version is not known to be ours.
    Check OpenChecked(const std::filesystem::path& file, bool create) {
        values.clear();
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (!db.Open(file, flags)) return Failed(VerdictOf(db.Code()), db.Code(), db.Error());
        busy = [this] { return WaitWhileBusy(); };
        sqlite3_busy_handler(db.get(), &BusyHandler, &busy);
        if (sqlite3_db_readonly(db.get(), "main") == 1)
            return Failed(Verdict::Refused, SQLITE_READONLY, "the file is read-only");
        std::string result;
        if (!db.QueryText("PRAGMA integrity_check", result)) return FromDb();
        if (result != "ok") return Failed(Verdict::Damaged, SQLITE_CORRUPT, result);
        std::string appId, tables, version;
        if (!db.QueryText("PRAGMA application_id", appId) || !db.QueryText("SELECT count(*) FROM sqlite_schema", tables) ||
            !db.QueryText("PRAGMA user_version", version))
            return FromDb();
        if (tables == "0") {
            if (!db.Exec("PRAGMA application_id=1297239895;"
                         "PRAGMA user_version=1;"
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                         "value) WITHOUT ROWID;"))
                return FromDb();
            version = std::to_string(kSchemaVersion);
        } else if (appId != std::to_string(kApplicationId)) {
            return Failed(Verdict::Damaged, SQLITE_NOTADB, "not a profile database of this game");
        }
        const long v = std::strtol(version.c_str(), nullptr, 10);
        if (v > kSchemaVersion) {
            db.Close();
            return {Verdict::Refused, StoreUnavailable::Reason::NewerVersion,
                    "profile version " + version + ", this game reads version " + std::to_string(kSchemaVersion)};
        }
        if (v != kSchemaVersion) return Failed(Verdict::Damaged, SQLITE_CORRUPT, "unknown profile version " + version);
        // The switch answers with the mode in force: a folder where the WAL cannot be created
        // leaves the old mode without an error.
        std::string mode;
        if (!db.QueryText("PRAGMA journal_mode=WAL", mode)) return FromDb();
        if (mode != "wal") return Failed(Verdict::Refused, SQLITE_READONLY, "the write-ahead log cannot be created");
        if (!db.Exec("PRAGMA synchronous=FULL")) return FromDb();
        std::string why;
        if (!LoadAll(why) || !Prepare(why)) return FromDb();
        // From here on a lock held by another program delays a commit only briefly: the writes stay
        // pending and the next frame tries again.
        sqlite3_busy_timeout(db.get(), 20);
        return {};
    }

    // The caller tells the player (the sentence names the file and the cause); nothing is logged
    // here, so the player reads it once.
    [[noreturn]] void Refuse(StoreUnavailable::Reason reason, const std::string& why) {
        Finalize();
        throw StoreUnavailable(reason, Sentence(reason, path, why));
    }
    [[noreturn]] void Refuse(const Check& c) { Refuse(c.reason, c.why); }

    bool LoadAll(std::string& why) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs", -1, &st, nullptr) !=
            SQLITE_OK) {
            db.Fail(sqlite3_extended_errcode(db.get()), sqlite3_errmsg(db.get()));
            why = db.Error();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!k) continue;
            switch (static_cast<ValueType>(sqlite3_column_int(st, 1))) {
                case ValueType::Int: values[k] = sqlite3_column_int(st, 2); break;
                case ValueType::Float: values[k] = static_cast<float>(sqlite3_column_double(st, 2)); break;
                case ValueType::Text: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                    values[k] = std::string(t ? t : "", sqlite3_column_bytes(st, 2));
                    break;
                }
                default: LogWarning(std::string("settings: key '") + k + "' has an unknown type; ignored");
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            db.Fail(sqlite3_extended_errcode(db.get()), sqlite3_errmsg(db.get()));
            why = db.Error();
            return false;
        }
        return true;
    }

    bool Prepare(std::string& why) {
        const char* sql =
            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
        if (sqlite3_prepare_v2(db.get(), sql, -1, &upsert, nullptr) != SQLITE_OK) {
            db.Fail(sqlite3_extended_errcode(db.get()), sqlite3_errmsg(db.get()));
            why = db.Error();
            return false;
        }
        return true;
    }

    bool WriteOne(const std::string& key, const Value& v) {
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, static_cast<int>(TypeOf(v)));
        if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int(upsert, 3, *i);
        else if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(upsert, 3, *f);
        else {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        const bool ok = sqlite3_step(upsert) == SQLITE_DONE;
        if (!ok) {
            db.Fail(sqlite3_extended_errcode(db.get()), sqlite3_errmsg(db.get()));
            sqlite3_reset(upsert);  // let go of the failed write before the rollback
        }
        return ok;
    }

    // One failed commit: the player hears of it once, when saving first stops working; later
    // failures stay quiet until a commit goes through again.
    bool CommitFailed(const std::string& what) {
        if (saveProblem.empty()) {
            const int code = db.Code();
            saveProblem = code == SQLITE_FULL ? "The disk is full: your progress cannot be saved right now."
                          : code == SQLITE_BUSY || code == SQLITE_LOCKED
                              ? "Another program holds your profile: your progress cannot be saved right now."
                              : "Your progress cannot be saved right now (" + db.Error() + ").";
            saveProblem += " The game keeps it and tries again.";
            LogError("settings: " + saveProblem + " [" + what + ": " + db.Error() + ", " +
                     std::to_string(pending.size()) + " values waiting, profile " + path.string() + "]");
        }
        return false;
    }

    bool Commit() {
        if (pending.empty()) return true;
        if (!db.IsOpen()) {
            pending.clear();
            return true;
        }
        if (!db.Exec("BEGIN IMMEDIATE")) return CommitFailed("cannot start a commit");
        // A failed statement may have rolled the transaction back already; the rollback's own
        // answer is not the failure to report.
        auto rollback = [this] { sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr); };
        for (const auto& [k, v] : pending) {
            if (!WriteOne(k, v)) {
                CommitFailed("cannot write '" + k + "'");
                rollback();
                return false;
            }
        }
        if (!db.Exec("COMMIT")) {
            CommitFailed("commit failed");
            rollback();
            return false;
        }
        pending.clear();
        ++commits;
        if (!saveProblem.empty()) {
            LogInfo("settings: the profile is saved again");
            saveProblem.clear();
        }
        return true;
    }

    void Set(std::string_view key, Value v) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), v).first;
        else it->second = v;
        pending[it->first] = std::move(v);
        if (autoCommit) Commit();
    }

    template <class T>
    const T* Get(std::string_view key) const {
        const auto it = values.find(key);
        if (it == values.end()) return nullptr;
        const T* v = std::get_if<T>(&it->second);
        if (!v) LogWarning("settings: key '" + std::string(key) + "' holds another type; using the default");
        return v;
    }

    void RefreshBackup() {
        if (!db.IsOpen()) return;
        std::string check;
        if (!db.QueryText("PRAGMA quick_check", check) || check != "ok") {
            LogError("settings: the profile failed its check; the backup is kept as it was");
            return;
        }
        if (!BackupTo(db.get(), BackupPathFor(path)))
            LogWarning("settings: cannot write the profile backup " + BackupPathFor(path).string());
    }

    // Everything that must hold before any file is touched: the folder and the file can be
    // written, and no other copy of the game has the profile.
    void Claim(const std::filesystem::path& file) {
        std::error_code ec;
        const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        std::filesystem::create_directories(dir, ec);
        if (ec) Refuse(StoreUnavailable::Reason::ReadOnly, dir.string() + ": " + ec.message());
        std::string why;
        if (!Writable(dir, why)) Refuse(StoreUnavailable::Reason::ReadOnly, "the folder " + why);
        switch (lock.Acquire(file.string() + ".lock", why)) {
            case FileLock::Result::Locked: break;
            case FileLock::Result::HeldElsewhere: Refuse(StoreUnavailable::Reason::InUse, why);
            case FileLock::Result::CannotCreate: Refuse(StoreUnavailable::Reason::ReadOnly, "the lock file: " + why);
        }
        if (std::filesystem::exists(file, ec) && !Writable(file, why))
            Refuse(StoreUnavailable::Reason::ReadOnly, "the file " + why);
    }

    void Open(const std::filesystem::path& file);
};

void SettingsStore::Impl::Open(const std::filesystem::path& file) {
    path = file;
    Claim(file);
    std::error_code ec;
    const std::filesystem::path backup = BackupPathFor(file);
    const bool existed = std::filesystem::exists(file, ec);

    // An existing file that is empty held a profile that is gone (a truncated file): damaged.
    // (Without a backup it never held a finished profile: a first start that stopped early.)
    const bool emptied = existed && std::filesystem::file_size(file, ec) == 0 && !ec &&
                         std::filesystem::exists(backup, ec);
    Check check{Verdict::Damaged, StoreUnavailable::Reason::Unreadable, "the file is empty"};
    if (existed && !emptied) {
        check = OpenChecked(file, false);
        if (check.verdict == Verdict::Sound) {
            outcome = OpenOutcome::Opened;
            RefreshBackup();
            return;
        }
        if (check.verdict == Verdict::Refused) Refuse(check);
    }
    if (!existed && !std::filesystem::exists(backup, ec)) {
        check = OpenChecked(file, true);
        if (check.verdict != Verdict::Sound) {
            // A file that was never a profile (a start that failed at once) is not kept.
            std::filesystem::remove(file, ec);
            RemoveSidecars(file);
            Refuse(check);
        }
        outcome = OpenOutcome::Created;
        return;
    }

    // Proven damaged (or missing while its backup is there): never start empty without saying so.
    std::string damagedAt;
    if (existed) {
        LogError("settings: the profile " + file.string() + " is damaged (" + check.why + ")");
        damagedAt = MoveAside(file).string();
    } else {
        LogError("settings: the profile " + file.string() + " is missing but its backup exists");
        RemoveSidecars(file);
    }
    std::string backupWhy = "no backup";
    if (std::filesystem::exists(backup, ec)) {
        if (RestoreCopy(backup, file, backupWhy)) {
            const Check restored = OpenChecked(file, false);
            if (restored.verdict == Verdict::Sound) {
                outcome = OpenOutcome::RestoredFromBackup;
                notice = "Your saved progress was damaged; the last good copy has been restored.";
                LogWarning("settings: restored the profile from " + backup.string() +
                           (damagedAt.empty() ? "" : "; the damaged file is kept as " + damagedAt));
                return;
            }
            if (restored.verdict == Verdict::Refused) Refuse(restored);
            backupWhy = restored.why;
            std::filesystem::remove(file, ec);  // our own copy of the backup, not the player's file
            RemoveSidecars(file);
        } else if (std::filesystem::exists(file, ec)) {
            Refuse(StoreUnavailable::Reason::Unreadable, "the last good copy cannot be put in place: " + backupWhy);
        }
        LogError("settings: the backup " + backup.string() + " is unusable too (" + backupWhy + ")");
    }
    check = OpenChecked(file, true);
    if (check.verdict != Verdict::Sound) Refuse(check);
    outcome = OpenOutcome::ResetAfterDamage;
    notice = "Your saved progress was damaged and could not be restored; a new profile was started.";
    LogError("settings: started a new profile" +
             (damagedAt.empty() ? std::string() : "; the damaged file is kept as " + damagedAt));
}

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::SettingsStore(const std::filesystem::path& file) : SettingsStore(file, OpenOptions{}) {}

SettingsStore::SettingsStore(const std::filesystem::path& file, OpenOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->Open(file);
}

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Close() {
    if (!impl_->db.IsOpen()) return true;
    const bool saved = impl_->Commit();
    if (saved) impl_->RefreshBackup();
    else
        LogError("Your latest progress could not be saved to " + impl_->path.string() + " (" + impl_->db.Error() +
                 "): " + std::to_string(impl_->pending.size()) + " changes are lost.");
    impl_->Finalize();
    return saved;
}

bool SettingsStore::HasKey(std::string_view key) const { return impl_->values.count(key) != 0; }

int SettingsStore::GetInt(std::string_view key, int def) const {
    const int* v = impl_->Get<int>(key);
    return v ? *v : def;
}
float SettingsStore::GetFloat(std::string_view key, float def) const {
    const float* v = impl_->Get<float>(key);
    return v ? *v : def;
}
std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = impl_->Get<std::string>(key);
    return v ? *v : std::string(def);
}

void SettingsStore::SetInt(std::string_view key, int value) { impl_->Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, std::string(value));
}

bool SettingsStore::Commit() { return impl_->Commit(); }
const std::string& SettingsStore::SaveProblem() const { return impl_->saveProblem; }
bool SettingsStore::HasPendingWrites() const { return !impl_->pending.empty(); }
std::size_t SettingsStore::PendingWriteCount() const { return impl_->pending.size(); }
std::uint64_t SettingsStore::CommitCount() const { return impl_->commits; }
void SettingsStore::SetAutoCommit(bool on) {
    impl_->autoCommit = on;
    if (on) impl_->Commit();
}
bool SettingsStore::AutoCommit() const { return impl_->autoCommit; }
SettingsStore::OpenOutcome SettingsStore::Outcome() const { return impl_->outcome; }
const std::string& SettingsStore::RecoveryNotice() const { return impl_->notice; }
const std::filesystem::path& SettingsStore::Path() const { return impl_->path; }

std::filesystem::path SettingsStore::BackupPathFor(const std::filesystem::path& file) {
    return file.string() + ".bak";
}

namespace {
SettingsStore*& DefaultSlot() {
    static SettingsStore* slot = nullptr;
    return slot;
}
}  // namespace

SettingsStore& SettingsStore::Default() {
    if (SettingsStore* s = DefaultSlot()) return *s;
    static SettingsStore inMemory;
    return inMemory;
}

void SettingsStore::SetDefault(SettingsStore* store) { DefaultSlot() = store; }

}  // namespace engine
