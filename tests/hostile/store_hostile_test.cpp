// The data folder under attack: two copies of the game, folders that cannot
// be used, stores of another program, saves of the wrong type, an endless
// analytics queue and a level number at the int limit.
#include "flow/StartingLevel.h"
#include "kit/SLS.h"
#include "kit/SaveLoadSystem.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DataFolder.h"
#include "platform/services/KeyValueStore.h"
#include "support/GameProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Gives each test of the fixture a fresh folder under the system's temporary directory, so that
// stores, lock files and error output of one test cannot be seen by another. Tests reach it
// through Path, in this process or by handing the path to a started game.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "volley-hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Rights are added back to dir itself, not to what lies below it. That is enough for an
        // empty folder without write permission, since removing an entry needs write permission on
        // its parent.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (fs::path(dir) / name).string(); }
    // Runs SQL on the store file as another program would.
    void Sql(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }
    std::string dir;
};

TEST_F(DataFolderTest, ASecondLockOnTheFolderIsRefusedUntilTheFirstGoes) {
    std::string error;
    auto first = DataFolderLock::Acquire(Path("data"), &error);
    ASSERT_NE(first, nullptr) << error;
    // The refusal must also work inside one process, so a kind of lock that its own process can
    // take twice would fail here. The refused call returns null and puts the reason in error.
    EXPECT_EQ(DataFolderLock::Acquire(Path("data"), &error), nullptr);
    EXPECT_NE(error.find("another copy of the game is using the data folder"), std::string::npos)
        << error;
    first.reset();
    EXPECT_NE(DataFolderLock::Acquire(Path("data"), &error), nullptr) << error;
}

TEST_F(DataFolderTest, ASecondCopyOfTheGameOnTheFolderSaysSoAndExits2) {
    const std::string data = Path("data");
    // No --frames here: this copy has to stay alive and hold the folder while the second one is
    // tried, until the test kills it.
    pid_t first = StartGame({"--headless", "--data-dir", data}, Path("first.err"));
    ASSERT_GT(first, 0);
    // The first copy holds the lock once its process id is in the lock file.
    const std::string lockFile = data + "/" + DataFolderLock::kFileName;
    // Polls for at most 500 rounds of 10 ms, about 5 seconds. The comparison includes the newline,
    // so a half-written process id does not count as ready. The loop also ends when the rounds run
    // out, hence the check after it.
    for (int i = 0; i < 500 && ReadAll(lockFile) != std::to_string(first) + "\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ReadAll(lockFile), std::to_string(first) + "\n");

    GameRun second =
        RunGameBinary({"--headless", "--frames", "2", "--data-dir", data}, Path("second.err"));
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.Lines(), 1) << second.err;
    EXPECT_NE(second.err.find("another copy of the game is using the data folder"),
              std::string::npos)
        << second.err;

    // However the first copy ends, the folder is free again.
    kill(first, SIGKILL);
    // SIGKILL runs no cleanup in the first copy, so its process id is still in the lock file and
    // the release cannot depend on its own code. Waiting makes sure that the process is gone
    // before the third copy starts.
    WaitGame(first);
    GameRun third =
        RunGameBinary({"--headless", "--frames", "2", "--data-dir", data}, Path("third.err"));
    EXPECT_EQ(third.status, 0) << third.err;
}

TEST_F(DataFolderTest, UnusableDataFoldersAreRefusedWithOneLineAndStatus2) {
    { std::ofstream(Path("a-file")) << "not a folder"; }
    fs::create_directories(Path("read-only"));
    fs::permissions(Path("read-only"), fs::perms::owner_read | fs::perms::owner_exec);
    // A store whose write-ahead log cannot be made (a folder stands in its
    // place) can be neither read nor written, whoever runs the game.
    {
        std::string error;
        ASSERT_NE(KeyValueStore::Open(Path("blocked"), &error), nullptr) << error;
        fs::remove(Path("blocked/store.sqlite3-wal"));
        fs::remove(Path("blocked/store.sqlite3-shm"));
        fs::create_directories(Path("blocked/store.sqlite3-wal"));
    }
    // The blocked folder itself is usable and only its store fails, hence the different message.
    // In a-file/below the parent is a regular file, so no folder can be made there.
    std::vector<std::pair<std::string, std::string>> cases = {
        {Path("blocked"), "progress cannot be kept: cannot open the key-value store"},
        {Path("a-file"), "cannot use the data folder"},
        {Path("a-file/below"), "cannot use the data folder"},
        {"/proc/volley-cannot-be-made", "cannot use the data folder"},
        // The superuser writes into any folder of its own: /proc is read-only to it too.
        {geteuid() == 0 ? "/proc" : Path("read-only"), "cannot use the data folder"},
    };
    for (auto& [folder, expected] : cases) {
        GameRun run =
            RunGameBinary({"--headless", "--frames", "2", "--data-dir", folder}, Path("run.err"));
        EXPECT_EQ(run.status, 2) << folder << ": " << run.err;
        EXPECT_EQ(run.Lines(), 1) << folder << ": " << run.err;
        EXPECT_NE(run.err.find(expected), std::string::npos) << folder << ": " << run.err;
    }
}

TEST_F(DataFolderTest, AStoreThatCanBeReadButNotWrittenIsRefused) {
    {
        std::string error;
        ASSERT_NE(KeyValueStore::Open(dir, &error), nullptr) << error;
    }
    // The superuser writes whatever the file's mode: a read-only open stands in for it.
    const std::string file = Path(KeyValueStore::kFileName);
    fs::permissions(file, fs::perms::owner_read);
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not bind the superuser";
    std::string error;
    EXPECT_EQ(KeyValueStore::Open(dir, &error), nullptr);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
}

TEST_F(DataFolderTest, AStoreOfAnotherShapeIsMovedAsideAndAFreshOneMade) {
    const std::string file = Path(KeyValueStore::kFileName);
    // The table has the store's table name and its k and v columns, but also a NOT NULL column
    // without a default, so an insert of just k and v would fail. Finding a table called kv is
    // therefore not enough to accept a file.
    Sql(file, "CREATE TABLE kv(k TEXT, v TEXT, extra NOT NULL); INSERT INTO kv VALUES('a','b',1)");
    std::string error;
    auto store = KeyValueStore::Open(dir, &error);
    ASSERT_NE(store, nullptr) << error;
    // Open succeeds and still fills error: here the text is a notice of what was moved, so a
    // caller must decide by the pointer and not by an empty error.
    EXPECT_NE(error.find("is not a store of this game"), std::string::npos) << error;
    EXPECT_NE(error.find("kept it as " + file + ".corrupt"), std::string::npos) << error;
    EXPECT_TRUE(store->SetString("Data", "{}"));
    EXPECT_EQ(store->GetString("Data"), "{}");
    // The foreign file is kept whole.
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((file + ".corrupt").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT extra FROM kv WHERE k = 'a'", -1, &st, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(DataFolderTest, ASaveOfTheWrongSqlTypeIsKeptAsideAndTheGameStartsFresh) {
    {
        std::string error;
        ASSERT_NE(KeyValueStore::Open(dir, &error), nullptr) << error;
    }
    // SQLite keeps a blob literal as a blob whatever the column's declared type, so the row has
    // the right key and the wrong type. The store was opened once before to make the kv table.
    Sql(Path(KeyValueStore::kFileName), "INSERT INTO kv VALUES('Data', x'00ff7b7d')");
    TestWorld world;
    std::string error;
    KeyValueStore* store = &world->AddSystem(KeyValueStore::Open(dir, &error));
    world.LoadJson(R"({"objects": [{"behaviours": [{"type": "SaveLoadSystem"}]}]})");
    ASSERT_NE(SLS::Data(), nullptr);
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 1);
    EXPECT_TRUE(world.LogContains(LogLevel::Error, "the stored data document is a blob, not text; "
                                                   "kept it under \"Data.unreadable\""));
    EXPECT_EQ(store->TypeOf(SaveLoadSystem::UnreadableKey), KeyValueStore::ValueType::Blob);
    // The bad value is moved, not copied: with the Data key empty, the later save writes text
    // there and leaves the kept blob alone.
    EXPECT_EQ(store->TypeOf(SaveLoadSystem::DataKey), KeyValueStore::ValueType::None);
    SLS::Save();
    EXPECT_EQ(store->TypeOf(SaveLoadSystem::DataKey), KeyValueStore::ValueType::Text);
    EXPECT_EQ(store->TypeOf(SaveLoadSystem::UnreadableKey), KeyValueStore::ValueType::Blob);
}

TEST_F(DataFolderTest, TheAnalyticsQueueKeepsTheNewestEvents) {
    TestWorld world;
    std::string error;
    world->AddSystem(KeyValueStore::Open(dir, &error));
    AnalyticsClient& analytics = world->AddSystem(std::make_unique<AnalyticsClient>());
    ASSERT_TRUE(analytics.Initialize());
    const int extra = 25;
    for (int i = 1; i <= AnalyticsClient::kMaxQueuedEvents + extra; ++i)
        ASSERT_TRUE(analytics.ProgressionEvent(ProgressionStatus::Start, std::to_string(i), ""));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path(KeyValueStore::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // progression1 holds the number as text, so it is cast before comparing; as text, "100" would
    // sort before "26".
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT COUNT(*), MIN(CAST(progression1 AS INTEGER)), "
                                 "MAX(CAST(progression1 AS INTEGER)) FROM analytics_events",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), AnalyticsClient::kMaxQueuedEvents);
    // With 25 events too many, numbers 1 to 25 are dropped and 26 is the smallest left.
    EXPECT_EQ(sqlite3_column_int(st, 1), extra + 1);
    EXPECT_EQ(sqlite3_column_int(st, 2), AnalyticsClient::kMaxQueuedEvents + extra);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The level number saturates: set at the int limit, advanced, saved and read
// back by a new run, it stays the last level number and never turns negative.
TEST_F(DataFolderTest, TheLevelNumberSaturatesAcrossASaveAndARestart) {
    // One run of the game: a new world on the same folder, loaded, changed by body and saved. The
    // world is destroyed on return, so only the stored data carries over to the next run.
    auto run = [&](auto&& body) {
        TestWorld world;
        std::string error;
        world->AddSystem(KeyValueStore::Open(dir, &error));
        world.LoadJson(R"({"objects": [{"behaviours": [{"type": "SaveLoadSystem"}]}]})");
        ASSERT_NE(SLS::Data(), nullptr);
        body(*SLS::Data());
        SLS::Save();
    };
    run([](SaveLoadData& data) {
        EXPECT_TRUE(SetStartLevel(INT_MAX));
        EXPECT_EQ(data.Game.Level.Value(), GameData::MaxLevel);
        // Adding 1 cannot overflow int here, because MaxLevel is at most 1000000000, as the table
        // in the StoredLevel test shows.
        data.Game.Level.SetValue(data.Game.Level.Value() + 1); // the next level
        EXPECT_EQ(data.Game.Level.Value(), GameData::MaxLevel);
    });
    run([](SaveLoadData& data) {
        EXPECT_EQ(data.Game.Level.Value(), GameData::MaxLevel);
        data.Game.Level.SetValue(data.Game.Level.Value() + 1);
        EXPECT_EQ(data.Game.Level.Value(), GameData::MaxLevel);
    });
    run([](SaveLoadData& data) { EXPECT_EQ(data.Game.Level.Value(), GameData::MaxLevel); });
}

TEST(StoredLevel, ALevelOutOfRangeIsReadAsTheNearestValidOne) {
    // 10000000000 lies beyond int, and 18446744073709551615 beyond signed 64 bits: wrapped, the
    // latter would become -1 and come out as level 1 instead of MaxLevel. Values below 1 become 1,
    // and 77 passes unchanged.
    const std::pair<const char*, int> cases[] = {
        {"2147483647", GameData::MaxLevel},
        {"10000000000", GameData::MaxLevel},
        {"18446744073709551615", GameData::MaxLevel},
        {"-2147483648", 1},
        {"-10000000000", 1},
        {"0", 1},
        {"1000000000", GameData::MaxLevel},
        {"77", 77},
    };
    for (auto [stored, level] : cases) {
        SaveLoadData data;
        std::string error;
        // The value is spliced in as a bare JSON number. Reading must succeed even when it is out
        // of range, so one bad level does not make the whole save unreadable.
        ASSERT_TRUE(
            data.ReadJson(std::string(R"({"Game":{"Level":{"value":)") + stored + "}}}", &error))
            << error;
        EXPECT_EQ(data.Game.Level.Value(), level) << stored;
    }
}

} // namespace
