// The persistent key-value store: strings and ints under string keys, kept in
// the SQLite file `store.sqlite3` of the data folder. Every write is one
// committed statement; Flush makes the committed writes durable on disk. The
// store keeps its write-ahead log's bytes (up to kLogBytes) between flushes,
// so saves go on on a disk that fills up after the start, and a store file
// deleted or replaced under the game is written again whole.
#pragma once

#include "platform/core/WorldSystem.h"

#include <memory>
#include <string>

struct sqlite3;

class KeyValueStore : public WorldSystem {
public:
    // The file inside the data folder.
    static constexpr const char* kFileName = "store.sqlite3";

    // The write-ahead log file is kept at most this large between flushes.
    static constexpr long kLogBytes = 1 << 20;
    // Opening writes this much and takes it back: a disk too full for it
    // could not take a save.
    static constexpr int kProbeBytes = 64 << 10;

    // Opens (or makes) the store in `folder`, creating the folder if missing.
    // A corrupt file, or one whose kv table has another shape, is moved aside
    // to `store.sqlite3.corrupt` and a fresh store is made: the result is set
    // and `error` says what happened. Returns nullptr with `error` set when no
    // store can be opened, or it can be read but not written (a full disk).
    static std::unique_ptr<KeyValueStore> Open(const std::string& folder, std::string* error);
    ~KeyValueStore() override;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Writes return false when the file fails: an error line for the first
    // failure of a run of them, a warning when writes work again.
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    // The stored value, or `fallback` when the key is missing or holds the other type.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    bool HasKey(const std::string& key) const;
    // The SQL type of the value under `key` (None when the key is missing).
    enum class ValueType { None, Text, Int, Real, Blob };
    ValueType TypeOf(const std::string& key) const;
    static const char* TypeName(ValueType type);
    // Moves the value under `from`, whatever its type, to `to` (replacing what
    // `to` held) in one transaction; false with an error line when it fails.
    bool MoveKey(const std::string& from, const std::string& to);
    bool DeleteKey(const std::string& key);
    // Forces every committed write into the database file and onto the disk.
    bool Flush();

    const std::string& path() const { return path_; }
    // Whether the last write failed.
    bool failing() const { return failing_; }

    // Once a second: a store file deleted or replaced under the game is
    // written again whole, with a warning (writes check it too).
    void Late(World& world) override;

private:
    friend class AnalyticsClient; // keeps its queue in the same database
    KeyValueStore(sqlite3* db, std::string folder, std::string path);
    // Makes the file again from the open connection when it is gone; false
    // when that fails.
    bool EnsureFile();
    // Whether a write statement's result code is a success, logging as above.
    bool Done(int rc, const std::string& what, const std::string& key);
    sqlite3* db_;
    std::string folder_, path_;
    unsigned long long device_ = 0, inode_ = 0; // of the file opened
    bool failing_ = false;
    double nextCheck_ = 0; // unscaled game time of the next file check
};
