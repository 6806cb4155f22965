#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"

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
        if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
            Close();
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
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
            error_ = msg ? msg : sqlite3_errmsg(db_);
            sqlite3_free(msg);
            return false;
        }
        return true;
    }
    // First column of the first row of a query, as text; nullopt-like empty on failure.
    bool QueryText(const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        const int rc = sqlite3_step(st);
        bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        } else if (!ok) {
            error_ = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(st);
        return ok;
    }
    const std::string& Error() const { return error_; }

private:
    sqlite3* db_ = nullptr;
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

// Moves a damaged database (and its journal files) aside, keeping it for a human to look at.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path target = file.string() + ".damaged-" + TimeStamp();
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        LogError("cannot move the damaged profile " + file.string() + " aside: " + ec.message());
        std::filesystem::remove(file, ec);
    }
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

}  // namespace

struct SettingsStore::Impl {
    std::filesystem::path path;
    Db db;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, Value, std::less<>> pending;
    sqlite3_stmt* upsert = nullptr;
    bool autoCommit = false;
    OpenOutcome outcome = OpenOutcome::InMemory;
    std::string notice;

    ~Impl() { Finalize(); }

    void Finalize() {
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        db.Close();
    }

    // Opens `file` and checks it is a sound database of ours; fills `values` on success.
    bool OpenChecked(const std::filesystem::path& file, bool create, std::string& why) {
        values.clear();
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (!db.Open(file, flags)) {
            why = db.Error();
            return false;
        }
        std::string result;
        if (!db.QueryText("PRAGMA integrity_check", result) || result != "ok") {
            why = result.empty() ? db.Error() : result;
            db.Close();
            return false;
        }
        std::string appId;
        db.QueryText("PRAGMA application_id", appId);
        std::string tables;
        db.QueryText("SELECT count(*) FROM sqlite_schema", tables);
        const bool empty = tables == "0";
        if (empty) {
            if (!db.Exec("PRAGMA application_id=1297239895;"
                         "PRAGMA user_version=1;"
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                         "value) WITHOUT ROWID;")) {
                why = db.Error();
                db.Close();
                return false;
            }
        } else if (appId != std::to_string(kApplicationId)) {
            why = "not a profile database of this game";
            db.Close();
            return false;
        }
        if (!db.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;")) {
            why = db.Error();
            db.Close();
            return false;
        }
        std::string version;
        db.QueryText("PRAGMA user_version", version);
        if (version != std::to_string(kSchemaVersion)) {
            why = "unknown profile version " + version;
            db.Close();
            return false;
        }
        if (!LoadAll(why) || !Prepare(why)) {
            db.Close();
            return false;
        }
        return true;
    }

    bool LoadAll(std::string& why) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs", -1, &st, nullptr) !=
            SQLITE_OK) {
            why = sqlite3_errmsg(db.get());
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
            why = sqlite3_errmsg(db.get());
            return false;
        }
        return true;
    }

    bool Prepare(std::string& why) {
        const char* sql =
            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
        if (sqlite3_prepare_v2(db.get(), sql, -1, &upsert, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db.get());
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
        return sqlite3_step(upsert) == SQLITE_DONE;
    }

    bool Commit() {
        if (pending.empty()) return true;
        if (!db.IsOpen()) {
            pending.clear();
            return true;
        }
        if (!db.Exec("BEGIN IMMEDIATE")) {
            LogError("settings: cannot start a commit: " + db.Error());
            return false;
        }
        for (const auto& [k, v] : pending) {
            if (!WriteOne(k, v)) {
                LogError("settings: cannot write '" + k + "': " + sqlite3_errmsg(db.get()));
                db.Exec("ROLLBACK");
                return false;
            }
        }
        if (!db.Exec("COMMIT")) {
            LogError("settings: commit failed: " + db.Error());
            db.Exec("ROLLBACK");
            return false;
        }
        pending.clear();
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
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::SettingsStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.path = file;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path backup = BackupPathFor(file);
    const bool existed = std::filesystem::exists(file, ec);
    std::string why;

    // An existing file that is empty held a profile that is gone (a truncated file): damaged.
    // (Without a backup it never held a finished profile: a first start that stopped early.)
    const bool emptied = existed && std::filesystem::file_size(file, ec) == 0 && !ec &&
                         std::filesystem::exists(backup, ec);
    if (emptied) why = "the file is empty";
    if (existed && !emptied && s.OpenChecked(file, false, why)) {
        s.outcome = OpenOutcome::Opened;
        s.RefreshBackup();
        return;
    }
    if (!existed && !std::filesystem::exists(backup, ec)) {
        if (!s.OpenChecked(file, true, why))
            throw std::runtime_error("cannot create the profile " + file.string() + ": " + why);
        s.outcome = OpenOutcome::Created;
        return;
    }

    // Damaged (or missing while its backup is there): never start empty without saying so.
    std::string damagedAt;
    if (existed) {
        LogError("settings: the profile " + file.string() + " is damaged (" + why + ")");
        damagedAt = MoveAside(file).string();
    } else {
        LogError("settings: the profile " + file.string() + " is missing but its backup exists");
        RemoveSidecars(file);
    }
    std::string backupWhy = "no backup";
    if (std::filesystem::exists(backup, ec)) {
        std::filesystem::copy_file(backup, file, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec && s.OpenChecked(file, false, backupWhy)) {
            s.outcome = OpenOutcome::RestoredFromBackup;
            s.notice = "Your saved progress was damaged; the last good copy has been restored.";
            LogWarning("settings: restored the profile from " + backup.string() +
                       (damagedAt.empty() ? "" : "; the damaged file is kept as " + damagedAt));
            return;
        }
        if (ec) backupWhy = ec.message();
        LogError("settings: the backup " + backup.string() + " is unusable too (" + backupWhy + ")");
        std::filesystem::remove(file, ec);
        RemoveSidecars(file);
    }
    if (!s.OpenChecked(file, true, why))
        throw std::runtime_error("cannot create the profile " + file.string() + ": " + why);
    s.outcome = OpenOutcome::ResetAfterDamage;
    s.notice = "Your saved progress was damaged and could not be restored; a new profile was started.";
    LogError("settings: started a new profile" +
             (damagedAt.empty() ? std::string() : "; the damaged file is kept as " + damagedAt));
}

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::Close() {
    if (!impl_->db.IsOpen()) return;
    impl_->Commit();
    impl_->RefreshBackup();
    impl_->Finalize();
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
bool SettingsStore::HasPendingWrites() const { return !impl_->pending.empty(); }
std::size_t SettingsStore::PendingWriteCount() const { return impl_->pending.size(); }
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
