/*
 * Checks the key-value store against real files, and the rule that picks the default data folder.
 * The store tests share a fixture that gives them a temporary folder, opens stores inside it and
 * removes it afterwards. They write through one store object and read back through the same one
 * or, once that is closed, through a second. Others plant bad files before opening and check both
 * the returned store and the error text, since opening can succeed and still report a problem. The
 * folder test changes the process environment instead and needs no store.
 */
#include "platform/services/DataFolder.h"
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "volley-store-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opens the store in the test's folder and copies out the message even on success, so a caller
    // sees an empty string when nothing went wrong. The check for null only records a failure and
    // does not stop the test, so callers still assert on the result before using it.
    std::unique_ptr<KeyValueStore> OpenStore(std::string* error = nullptr) {
        std::string e;
        auto store = KeyValueStore::Open(dir.string(), &e);
        if (error) *error = e;
        EXPECT_NE(store, nullptr) << e;
        return store;
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(StoreTest, StringsAndIntsRoundTripAndOverwrite) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const std::string tricky = "it's \"quoted\"'); DROP TABLE kv; --";
    // The explicit length keeps the zero byte and the 'b'; built from the bare literal, the string
    // would end after "a".
    const std::string withNul("a\0b", 3);
    struct Case {
        std::string key, value;
    } cases[] = {{"Data", "{\"a\":1}"}, {tricky, tricky}, {"empty", ""}, {"nul", withNul}};
    // Writing the whole set before reading any of it also shows that the keys do not disturb each
    // other.
    for (const Case& c : cases)
        EXPECT_TRUE(store->SetString(c.key, c.value));
    for (const Case& c : cases) {
        EXPECT_TRUE(store->HasKey(c.key)) << c.key;
        EXPECT_EQ(store->GetString(c.key, "default"), c.value) << c.key;
    }

    EXPECT_TRUE(store->SetInt("AH_GA_Level", 1));
    // The smallest int, -2147483648, is written as a subtraction because 2147483648 does not fit
    // in an int.
    EXPECT_TRUE(store->SetInt("AH_GA_Level", -2147483647 - 1));
    EXPECT_EQ(store->GetInt("AH_GA_Level", 7), -2147483647 - 1);
    EXPECT_TRUE(store->SetString("Data", "second"));
    EXPECT_EQ(store->GetString("Data"), "second");
    // A key may change type by being written again.
    EXPECT_TRUE(store->SetInt("Data", 3));
    EXPECT_EQ(store->GetInt("Data", 0), 3);
}

TEST_F(StoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("nothing"));
    EXPECT_EQ(store->GetString("nothing", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("nothing"), "");
    EXPECT_EQ(store->GetInt("nothing", 42), 42);

    store->SetString("text", "12");
    store->SetInt("number", 12);
    // No conversion happens between types: the text "12" read as an int gives -1, and the int 12
    // read as text gives "x".
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetString("number", "x"), "x");

    EXPECT_TRUE(store->DeleteKey("text"));
    EXPECT_FALSE(store->HasKey("text"));
    EXPECT_TRUE(store->DeleteKey("text")); // deleting a missing key is no failure
}

TEST_F(StoreTest, ValuesSurviveReopening) {
    {
        // The inner scope closes the first store before the second opens. The last value is
        // written after Flush, so it has to survive through the normal close alone.
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetString("Data", "kept");
        store->SetInt("AH_GA_Level", 9);
        EXPECT_TRUE(store->Flush());
        store->SetInt("after flush", 1);
    }
    EXPECT_TRUE(fs::exists(dir / "store.sqlite3"));
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("Data"), "kept");
    EXPECT_EQ(store->GetInt("AH_GA_Level", 0), 9);
    EXPECT_EQ(store->GetInt("after flush", 0), 1);
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    fs::path nested = dir / "a" / "b";
    std::string error;
    auto store = KeyValueStore::Open(nested.string(), &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(store->path(), (nested / "store.sqlite3").string());
    EXPECT_TRUE(fs::exists(nested / "store.sqlite3"));
}

TEST_F(StoreTest, CorruptFileIsKeptAsideAndAFreshStoreMade) {
    const std::string garbage(8192, 'x');
    for (int round = 0; round < 2; ++round) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the store opens. The round number makes the two bad files differ, and the second
        // round overwrites the good store made in the first.
        std::ofstream(dir / "store.sqlite3", std::ios::binary) << garbage << round;
        std::string error;
        auto store = OpenStore(&error);
        ASSERT_TRUE(store);
        EXPECT_NE(error.find("corrupt"), std::string::npos) << error;
        EXPECT_TRUE(store->SetString("Data", "fresh"));
        EXPECT_EQ(store->GetString("Data"), "fresh");
    }
    // Neither bad file was lost: the second went beside the first.
    EXPECT_EQ(ReadFile(dir / "store.sqlite3.corrupt"), garbage + "0");
    EXPECT_EQ(ReadFile(dir / "store.sqlite3.corrupt.1"), garbage + "1");
}

TEST_F(StoreTest, DamagedPagesAreFoundOnOpening) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (int i = 0; i < 200; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // 200 values of 100 bytes come to at least 20000 bytes, so the range damaged below lies well
    // inside the file.
    ASSERT_GT(fs::file_size(dir / "store.sqlite3"), 3 * 4096u);
    {
        std::fstream f(dir / "store.sqlite3", std::ios::in | std::ios::out | std::ios::binary);
        // Bytes 4104 to 7103 are overwritten. The start of the file with its header stays intact,
        // so the damage is found only by looking further in.
        f.seekp(4096 + 8);
        f << std::string(3000, '\x7f');
    }
    std::string error;
    auto store = OpenStore(&error);
    ASSERT_TRUE(store);
    EXPECT_NE(error.find("corrupt"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(dir / "store.sqlite3.corrupt"));
    // The keys went aside with the damaged file; the store handed back starts empty.
    EXPECT_FALSE(store->HasKey("key0"));
}

TEST_F(StoreTest, UnopenableStoreGivesAnError) {
    fs::create_directory(dir / "store.sqlite3"); // a folder where the file should be
    std::string error;
    EXPECT_EQ(KeyValueStore::Open(dir.string(), &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // Unlike a corrupt file, the folder in the way is left where it is.
    EXPECT_TRUE(fs::is_directory(dir / "store.sqlite3"));

    // A plain file cannot have a subfolder, so this fails earlier, when the data folder is made,
    // and gives a different message.
    std::ofstream(dir / "plain-file") << "x";
    EXPECT_EQ(KeyValueStore::Open((dir / "plain-file" / "sub").string(), &error), nullptr);
    EXPECT_NE(error.find("data folder"), std::string::npos) << error;
}

TEST(DataFolderTest, FollowsTheUserDataHome) {
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {{"/data/home", "/home/u", "/data/home/volley"},
                 {"relative/dir", "/home/u", "/home/u/.local/share/volley"},
                 {nullptr, "/home/u", "/home/u/.local/share/volley"},
                 {nullptr, nullptr, "volley-data"}};
    // The rows cover an absolute data home, a relative one that is ignored, one that is not set,
    // and neither variable set, which falls back to a relative folder. The check inside is an
    // EXPECT, so a mismatch still reaches the lines that put the environment back for later tests.
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(DefaultDataFolder(), c.expected);
    }
    savedXdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
