// The saved document of a data folder's store, read as another program would,
// for tests that check what the game binary kept.
#pragma once

#include <sqlite3.h>

#include <string>

// The text under the key "Data" in `folder`'s store, or "" when there is none.
inline std::string SavedDocument(const std::string& folder) {
    sqlite3* db = nullptr;
    std::string data;
    if (sqlite3_open_v2((folder + "/store.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'Data'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(st, 0))
                data = reinterpret_cast<const char*>(text);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return data;
}
