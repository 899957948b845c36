#include "platform/services/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>

// Durability: the file runs in write-ahead-log mode with synchronous=NORMAL.
// A commit has been written to the log file (in the operating system) before
// the statement returns, so it survives the process being killed at any
// moment, SIGKILL included; the log's frames are checksummed and replayed
// whole transactions only, so a write cut short leaves the old value. Against
// a power cut the last commits since a flush may be lost, never torn; Flush
// checkpoints the log into the database with fsync, which makes everything
// committed so far durable on the disk. The log file is not truncated then:
// later commits reuse its bytes (journal_size_limit caps them), so a disk
// filled by something else after the start still takes the game's saves.

namespace {

namespace fs = std::filesystem;

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
    void Bind(int i, const std::string& text) {
        sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, int value) { sqlite3_bind_int(s, i, value); }
    int Step() { return s ? sqlite3_step(s) : SQLITE_ERROR; }
};

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Whether the kv table has the two columns this store reads and writes: a
// table of another shape (made by another program) fails every write.
bool HasOurShape(sqlite3* db) {
    Statement info(db, "PRAGMA table_info(kv)");
    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    while (info.Step() == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 1));
        auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 2));
        columns.push_back(name ? name : "");
        if (columns.back() == "key")
            keyIsPrimary =
                sqlite3_column_int(info.s, 5) == 1 && type && sqlite3_stricmp(type, "TEXT") == 0;
    }
    return columns == std::vector<std::string>{"key", "value"} && keyIsPrimary;
}

// Opens the file and checks that it is a sound store of ours; SQLITE_OK or the
// failing code (SQLITE_FORMAT for a kv table of another shape).
int OpenChecked(const std::string& path, sqlite3** out, std::string& message) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return code;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
#ifdef __EMSCRIPTEN__
    // In a browser the file lives in memory and the page copies it whole to
    // its storage after each change: no log file that a copy could miss.
    const char* journal = "PRAGMA journal_mode=DELETE";
#else
    const char* journal = "PRAGMA journal_mode=WAL";
#endif
    // The log is checkpointed into the database every 128 pages (512 KiB), and
    // kept no larger than kLogBytes when it is reused.
    const std::string limit =
        "PRAGMA journal_size_limit=" + std::to_string(KeyValueStore::kLogBytes);
    for (const char* sql :
         {journal, "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=128", limit.c_str()})
        if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    {
        Statement check(db, "PRAGMA quick_check");
        rc = check.Step();
        if (rc != SQLITE_ROW) return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!verdict || std::string(verdict) != "ok") {
            message = std::string("integrity check failed: ") + (verdict ? verdict : "");
            sqlite3_close_v2(db);
            return SQLITE_CORRUPT;
        }
    }
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value NOT NULL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!HasOurShape(db)) {
        message = "its kv table is not (key TEXT PRIMARY KEY, value NOT NULL)";
        sqlite3_close_v2(db);
        return SQLITE_FORMAT;
    }
    // A store that can be read but not written would lose every save of the run.
    if (sqlite3_db_readonly(db, "main") == 1) {
        message = "the file is read-only";
        sqlite3_close_v2(db);
        return SQLITE_READONLY;
    }
    // A real write as large as a save can be, and taken back: on a full disk
    // the first save would fail, so the store is refused now instead.
    const std::string probe = "INSERT OR REPLACE INTO kv(key, value) VALUES('.probe', zeroblob(" +
                              std::to_string(KeyValueStore::kProbeBytes) + "))";
    for (const char* sql : {probe.c_str(), "DELETE FROM kv WHERE key = '.probe'"})
        if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    *out = db;
    return SQLITE_OK;
}

// The file's device and inode, or false when it is not there.
bool FileId(const std::string& path, unsigned long long& device, unsigned long long& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

// Renames the database and its log files to `<path>.corrupt` (or `.corrupt.N`
// when that is taken) and returns the new name, or "" if it could not be moved.
std::string MoveAside(const std::string& path) {
    std::string target = path + ".corrupt";
    for (int n = 1; fs::exists(target); ++n)
        target = path + ".corrupt." + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& folder, std::string* error) {
    std::string ignoredError;
    std::string& err = error ? *error : ignoredError;
    err.clear();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        err = "cannot create the data folder " + folder + ": " + ec.message();
        return nullptr;
    }
    std::string path = (fs::path(folder) / kFileName).string();
    sqlite3* db = nullptr;
    std::string message;
    int rc = OpenChecked(path, &db, message);
    if (rc != SQLITE_OK && (IsCorruption(rc) || rc == SQLITE_FORMAT)) {
        const std::string what = rc == SQLITE_FORMAT
                                     ? " is not a store of this game (" + message + ")"
                                     : " is corrupt (" + message + ")";
        std::string aside = MoveAside(path);
        if (aside.empty()) {
            err = "key-value store " + path + what + " and could not be moved aside";
            return nullptr;
        }
        err = "key-value store " + path + what + "; kept it as " + aside +
              " and started a fresh store";
        std::string freshMessage;
        rc = OpenChecked(path, &db, freshMessage);
        if (rc != SQLITE_OK) {
            err += "; the fresh store failed too: " + freshMessage;
            return nullptr;
        }
    } else if (rc != SQLITE_OK) {
        err = "cannot open the key-value store " + path + ": " + message;
        return nullptr;
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, folder, path));
}

KeyValueStore::KeyValueStore(sqlite3* db, std::string folder, std::string path)
    : db_(db), folder_(std::move(folder)), path_(std::move(path)) {
    FileId(path_, device_, inode_);
}

KeyValueStore::~KeyValueStore() {
    sqlite3_close_v2(db_);
}

bool KeyValueStore::Done(int rc, const std::string& what, const std::string& key) {
    if (rc == SQLITE_DONE) {
        if (failing_) Log::Warning("key-value store: writes to " + path_ + " work again");
        failing_ = false;
        return true;
    }
    // A full disk fails every write of a save retried each second: one line for all of them.
    if (!failing_)
        Log::Error("key-value store: " + what + " \"" + key + "\" failed: " + sqlite3_errmsg(db_) +
                   "; further failures are not logged until writes work again");
    failing_ = true;
    return false;
}

void KeyValueStore::Late(World& world) {
    const double now = world.clock().unscaledTime;
    if (now < nextCheck_) return;
    nextCheck_ = now + 1;
    EnsureFile();
}

bool KeyValueStore::EnsureFile() {
    unsigned long long device = 0, inode = 0;
    if (FileId(path_, device, inode) && device == device_ && inode == inode_) return true;
    // The open connection still reads the deleted file (or the one replaced):
    // its whole content is copied into a new file, which then takes the
    // store's name. The old connection is closed before, so that its log
    // files go with it and cannot be read into the new file.
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string fresh = path_ + ".new";
    fs::remove(fresh, ec);
    sqlite3* copy = nullptr;
    bool copied = sqlite3_open_v2(fresh.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) == SQLITE_OK;
    if (copied) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
    }
    sqlite3_close_v2(copy);
    std::string message;
    sqlite3* reopened = nullptr;
    if (copied) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        fs::rename(fresh, path_, ec);
        copied = !ec && OpenChecked(path_, &reopened, message) == SQLITE_OK;
    }
    if (!copied) {
        fs::remove(fresh, ec);
        if (!db_) {
            // Nothing left open: an empty store in memory keeps the run going.
            sqlite3_open(":memory:", &db_);
            sqlite3_exec(db_, "CREATE TABLE kv(key TEXT PRIMARY KEY, value NOT NULL)", nullptr,
                         nullptr, nullptr);
        }
        if (!failing_)
            Log::Error("key-value store: " + path_ +
                       " was deleted while the game ran and could not be written again" +
                       (message.empty() ? "" : ": " + message));
        failing_ = true;
        return false;
    }
    db_ = reopened;
    FileId(path_, device_, inode_);
    Log::Warning("key-value store: " + path_ +
                 " was deleted or replaced while the game ran; wrote it again from memory");
    return true;
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    if (!EnsureFile()) return false;
    Statement st(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
    st.Bind(1, key);
    st.Bind(2, value);
    return Done(st.Step(), "writing", key);
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    if (!EnsureFile()) return false;
    Statement st(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
    st.Bind(1, key);
    st.Bind(2, value);
    return Done(st.Step(), "writing", key);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    Statement st(db_, "SELECT value FROM kv WHERE key = ?1");
    st.Bind(1, key);
    if (st.Step() != SQLITE_ROW || sqlite3_column_type(st.s, 0) != SQLITE_TEXT) return fallback;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
    Statement st(db_, "SELECT value FROM kv WHERE key = ?1");
    st.Bind(1, key);
    if (st.Step() != SQLITE_ROW || sqlite3_column_type(st.s, 0) != SQLITE_INTEGER) return fallback;
    sqlite3_int64 v = sqlite3_column_int64(st.s, 0);
    return v < INT_MIN || v > INT_MAX ? fallback : static_cast<int>(v);
}

KeyValueStore::ValueType KeyValueStore::TypeOf(const std::string& key) const {
    Statement st(db_, "SELECT value FROM kv WHERE key = ?1");
    st.Bind(1, key);
    if (st.Step() != SQLITE_ROW) return ValueType::None;
    switch (sqlite3_column_type(st.s, 0)) {
    case SQLITE_TEXT:
        return ValueType::Text;
    case SQLITE_INTEGER:
        return ValueType::Int;
    case SQLITE_FLOAT:
        return ValueType::Real;
    default:
        return ValueType::Blob;
    }
}

const char* KeyValueStore::TypeName(ValueType type) {
    switch (type) {
    case ValueType::None:
        return "missing";
    case ValueType::Text:
        return "text";
    case ValueType::Int:
        return "an integer";
    case ValueType::Real:
        return "a real number";
    case ValueType::Blob:
        return "a blob";
    }
    return "unknown";
}

bool KeyValueStore::MoveKey(const std::string& from, const std::string& to) {
    if (!EnsureFile()) return false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Done(SQLITE_ERROR, "moving", from);
    Statement copy(db_, "INSERT OR REPLACE INTO kv(key, value) SELECT ?2, value FROM kv "
                        "WHERE key = ?1");
    copy.Bind(1, from);
    copy.Bind(2, to);
    Statement drop(db_, "DELETE FROM kv WHERE key = ?1");
    drop.Bind(1, from);
    if (!Done(copy.Step(), "moving", from) || !Done(drop.Step(), "moving", from)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return Done(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? SQLITE_DONE
                                                                                    : SQLITE_ERROR,
                "moving", from);
}

bool KeyValueStore::HasKey(const std::string& key) const {
    Statement st(db_, "SELECT 1 FROM kv WHERE key = ?1");
    st.Bind(1, key);
    return st.Step() == SQLITE_ROW;
}

bool KeyValueStore::DeleteKey(const std::string& key) {
    if (!EnsureFile()) return false;
    Statement st(db_, "DELETE FROM kv WHERE key = ?1");
    st.Bind(1, key);
    return Done(st.Step(), "deleting", key);
}

bool KeyValueStore::Flush() {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error(std::string("key-value store: flush failed: ") + sqlite3_errmsg(db_));
    return false;
}
