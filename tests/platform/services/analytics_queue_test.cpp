/*
 * Checks that progression events end up in the SQLite file of the key-value store, in the order
 * they were sent. The fixture opens a store in a temporary directory and adds it to the world
 * before the client, which needs it once Initialize is called. Rows then reads the table over a
 * connection of its own, so an event must be visible to other readers as soon as ProgressionEvent
 * returns.
 */
#include "platform/services/AnalyticsClient.h"
#include "platform/services/KeyValueStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

struct Row {
    std::string createdAt, status, p1, p2;
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "volley-analytics-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::string error;
        auto store = KeyValueStore::Open(dir, &error);
        ASSERT_NE(store, nullptr) << error;
        world->AddSystem(std::move(store));
        analytics = &world->AddSystem(std::make_unique<AnalyticsClient>());
    }
    // The world, and the store it owns, are destroyed only after TearDown, so the files are
    // removed while the store still exists.
    void TearDown() override { fs::remove_all(dir); }

    // The queue as another reader of the file sees it, in order.
    std::vector<Row> Rows() {
        sqlite3* db = nullptr;
        std::vector<Row> rows;
        EXPECT_EQ(sqlite3_open((dir + "/store.sqlite3").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT created_at, status, progression1, progression2 "
                                     "FROM analytics_events ORDER BY id",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        // Copies the text at once, because SQLite's pointer lasts only until the next step. The
        // columns must not be NULL, since a string cannot be built from a null pointer.
        auto text = [&](int i) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({text(0), text(1), text(2), text(3)});
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    TestWorld world;
    std::string dir;
    AnalyticsClient* analytics = nullptr;
};

TEST_F(AnalyticsTest, ProgressionEventsAreQueuedInOrder) {
    EXPECT_FALSE(analytics->ProgressionEvent(ProgressionStatus::Start, "Game", "Level_0"));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Level_0 dropped"));

    ASSERT_TRUE(analytics->Initialize());
    EXPECT_TRUE(analytics->Initialize()); // a second call keeps the queue
    EXPECT_TRUE(analytics->ProgressionEvent(ProgressionStatus::Start, "Game", "Level_1"));
    EXPECT_TRUE(analytics->ProgressionEvent(ProgressionStatus::Complete, "Game", "Level_1"));
    // The quote and the comment mark would end an SQL string early if pasted into the statement;
    // the name must come back unchanged.
    EXPECT_TRUE(analytics->ProgressionEvent(ProgressionStatus::Fail, "Game", "it's'); --"));

    std::vector<Row> rows = Rows();
    // Three rows, not four: the event sent before Initialize was dropped, not held back for later.
    ASSERT_EQ(rows.size(), 3u);
    const char* expected[][2] = {
        {"start", "Level_1"}, {"complete", "Level_1"}, {"fail", "it's'); --"}};
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].status, expected[i][0]);
        EXPECT_EQ(rows[i].p1, "Game");
        EXPECT_EQ(rows[i].p2, expected[i][1]);
        EXPECT_TRUE(std::regex_match(rows[i].createdAt, utc)) << rows[i].createdAt;
    }
}

TEST(AnalyticsNoStoreTest, InitializeFailsWithoutAStore) {
    TestWorld world;
    AnalyticsClient& analytics = world->AddSystem(std::make_unique<AnalyticsClient>());
    EXPECT_FALSE(analytics.Initialize());
    EXPECT_TRUE(world.LogContains(LogLevel::Error, "no key-value store"));
    EXPECT_FALSE(analytics.ProgressionEvent(ProgressionStatus::Start, "Game", "Level_1"));
}

} // namespace
