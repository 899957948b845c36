/*
 * Queues progression events as rows in an SQLite table that shares the key-value store's
 * connection. Initialize makes the table and sets a flag; until then ProgressionEvent drops what
 * it is given. After that each event is one insert followed by a trim of the oldest rows. The
 * store is looked up through the current world on each call, so no pointer to it is held in
 * between.
 */
#include "platform/services/AnalyticsClient.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

#include <sqlite3.h>

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "start";
}

namespace {

// Null without a current world as well as without a store, so callers handle both cases with one
// check.
KeyValueStore* Store() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSystem<KeyValueStore>() : nullptr;
}

} // namespace

bool AnalyticsClient::Initialize() {
    KeyValueStore* store = Store();
    if (!store) {
        Log::Error("analytics: no key-value store to keep the event queue in");
        return false;
    }
    // IF NOT EXISTS keeps the rows queued by earlier runs. AUTOINCREMENT never reuses an id, so a
    // higher id is a later event, which the trim in ProgressionEvent relies on.
    int rc = sqlite3_exec(store->db_,
                          "CREATE TABLE IF NOT EXISTS analytics_events("
                          "id INTEGER PRIMARY KEY AUTOINCREMENT, created_at TEXT NOT NULL, "
                          "status TEXT NOT NULL, progression1 TEXT NOT NULL, "
                          "progression2 TEXT NOT NULL)",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("analytics: cannot make the event queue: ") +
                   sqlite3_errmsg(store->db_));
        return false;
    }
    initialized_ = true;
    return true;
}

bool AnalyticsClient::ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                       const std::string& progression2) {
    // The flag alone is not enough: the world or its store may be gone since Initialize, and the
    // event is then dropped too.
    KeyValueStore* store = initialized_ ? Store() : nullptr;
    if (!store) {
        Log::Warning("analytics: client not initialised; progression event " + progression1 + "/" +
                     progression2 + " dropped");
        return false;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(store->db_,
                       "INSERT INTO analytics_events(created_at, status, progression1, "
                       "progression2) VALUES(strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?1, ?2, ?3)",
                       -1, &st, nullptr);
    // The status name is a string literal that outlives the statement, so SQLite need not copy it;
    // the two progression texts are copied.
    sqlite3_bind_text(st, 1, ProgressionStatusName(status), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, progression1.data(), static_cast<int>(progression1.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, progression2.data(), static_cast<int>(progression2.size()),
                      SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        Log::Error(std::string("analytics: cannot queue the event: ") + sqlite3_errmsg(store->db_));
        return false;
    }
    // Only the newest events are kept: the oldest go once the queue is full.
    sqlite3_prepare_v2(store->db_,
                       "DELETE FROM analytics_events WHERE id < (SELECT id FROM analytics_events "
                       "ORDER BY id DESC LIMIT 1 OFFSET ?1)",
                       -1, &st, nullptr);
    // The offset skips the newest 9999 rows and lands on the 10000th newest. With ids 1 to 10001
    // that is id 2, so only row 1 goes. With fewer rows the subquery is NULL, the comparison
    // matches nothing and no row is deleted.
    sqlite3_bind_int(st, 1, kMaxQueuedEvents - 1);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        Log::Error(std::string("analytics: cannot trim the event queue: ") +
                   sqlite3_errmsg(store->db_));
    // A failed trim is only logged, because the event itself is already stored; the next event
    // tries the trim again.
    return true;
}
