// The persistent key-value store: strings and ints under string keys, kept in
// the SQLite file `store.sqlite3` of the data folder. Every write is one
// committed statement; Flush makes the committed writes durable on disk.
#pragma once

#include "platform/core/WorldSystem.h"

#include <memory>
#include <string>

struct sqlite3;

class KeyValueStore : public WorldSystem {
public:
    // The file inside the data folder.
    static constexpr const char* kFileName = "store.sqlite3";

    // Opens (or makes) the store in `folder`, creating the folder if missing.
    // A corrupt file, or one whose kv table has another shape, is moved aside
    // to `store.sqlite3.corrupt` and a fresh store is made: the result is set
    // and `error` says what happened. Returns nullptr with `error` set when no
    // store can be opened, or it can be read but not written.
    static std::unique_ptr<KeyValueStore> Open(const std::string& folder, std::string* error);
    ~KeyValueStore() override;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Writes return false (with an error line in the log) when the file fails.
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

private:
    friend class AnalyticsClient; // keeps its queue in the same database
    KeyValueStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    sqlite3* db_;
    std::string path_;
};
