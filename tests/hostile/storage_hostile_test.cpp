// The data folder changing under the game: a disk full at the start or in the
// middle of a run, the store file or the whole folder deleted while playing,
// the lock file deleted, saved numbers at the int limit. Nothing is lost
// silently: the game refuses to start, retries, or writes the store again.
#include "archery/ArcheryWorld.h"
#include "kit/SLS.h"
#include "kit/SaveLoadSystem.h"
#include "platform/core/BehaviourType.h"
#include "platform/services/DataFolder.h"
#include "platform/services/KeyValueStore.h"
#include "support/GameProcess.h"
#include "support/SavedDocument.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

std::string Scratch() {
    std::string pattern = (fs::temp_directory_path() / "volley-storage-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Removes the scratch folder last, after the disk in it is unmounted.
struct FolderGone {
    std::string dir;
    ~FolderGone() { fs::remove_all(dir); }
};

// A small file system of its own, so that filling it fills nothing else.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& at, const char* size = "size=2m") : at_(at) {
        fs::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount(at_.c_str());
    }
    bool mounted() const { return mounted_; }
    // Writes a file until the disk takes no more.
    void Fill() {
        std::FILE* f = std::fopen((at_ + "/filler").c_str(), "wb");
        static const char block[4096] = {};
        while (f && std::fwrite(block, 1, sizeof block, f) == sizeof block)
            ;
        if (f) std::fclose(f);
    }
    void Free() { fs::remove(at_ + "/filler"); }

private:
    std::string at_;
    bool mounted_ = false;
};

#define NEED_MOUNT(disk)                                                                           \
    if (!(disk).mounted())                                                                         \
    GTEST_SKIP() << "mounting a small tmpfs needs the superuser (CI runs as root)"

template <class F> bool WaitFor(F done, int ms = 5000) {
    for (int i = 0; i < ms / 10; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(HostileStorage, AFullDiskWithAStoreOnItIsOneLineAndStatus2) {
    const std::string dir = Scratch();
    FolderGone gone{dir};
    SmallDisk disk(dir + "/disk");
    NEED_MOUNT(disk);
    const std::string data = dir + "/disk/data";
    ASSERT_EQ(RunGame({"--headless", "--frames", "2", "--data-dir", data}), 0);
    ASSERT_FALSE(SavedDocument(data).empty());
    disk.Fill();
    const GameRun run =
        RunGameBinary({"--headless", "--frames", "2", "--data-dir", data}, dir + "/err.txt");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.Lines(), 1) << run.err;
    EXPECT_NE(run.err.find("progress cannot be kept"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("disk is full"), std::string::npos) << run.err;
    disk.Free();
    EXPECT_EQ(RunGame({"--headless", "--frames", "2", "--data-dir", data}), 0);
}

// A disk that fills up during the run: the save fails once in the log, is
// retried every second, and lands when there is room again.
TEST(HostileStorage, ASaveThatFailsIsRetriedUntilItLands) {
    const std::string dir = Scratch();
    FolderGone gone{dir};
    SmallDisk disk(dir + "/disk");
    NEED_MOUNT(disk);
    const std::string data = dir + "/disk/data";
    {
        TestWorld world;
        std::string error;
        world->AddSystem(KeyValueStore::Open(data, &error));
        ASSERT_TRUE(error.empty()) << error;
        world.LoadJson(R"({"objects": [{"behaviours": [{"type": "SaveLoadSystem"}]}]})");
        ASSERT_NE(SLS::Data(), nullptr);
        disk.Fill();
        Log::ClearLines();
        // Far more than the log's kept bytes: the write needs new disk.
        for (int i = 1; i <= 40; ++i) {
            SLS::Data()->Game.Coins.SetValue(i);
            world.Step();
        }
        world.StepSeconds(3);
        EXPECT_EQ(SavedDocument(data).find(R"("Coins":{"value":40})"), std::string::npos);
        int errors = 0;
        for (const LogLine& line : Log::Lines())
            errors += line.level == LogLevel::Error;
        EXPECT_EQ(errors, 1) << "one line for a run of failures";
        disk.Free();
        world.StepSeconds(1.2);
        EXPECT_NE(SavedDocument(data).find(R"("Coins":{"value":40})"), std::string::npos)
            << SavedDocument(data);
        EXPECT_TRUE(world.LogContains(LogLevel::Warning, "work again"));
    }
}

// A game left running on the title of level 1; its pid, once it holds the folder.
pid_t StartIdleGame(const std::string& data, const std::string& errFile) {
    const pid_t pid = StartGame({"--headless", "--data-dir", data}, errFile);
    const std::string lock = data + "/" + DataFolderLock::kFileName;
    // Level 1 started: its 10 arrows are in the saved document.
    if (!WaitFor([&] {
            return ReadAll(lock) == std::to_string(pid) + "\n" &&
                   SavedDocument(data).find(R"("Arrows":{"value":10})") != std::string::npos;
        }))
        return -1;
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    WaitGame(pid);
}

TEST(HostileStorage, DeletingTheLockFileLetsNoSecondCopyIn) {
    const std::string dir = Scratch();
    const std::string data = dir + "/data";
    const pid_t first = StartIdleGame(data, dir + "/first.err");
    ASSERT_GT(first, 0);
    fs::remove(data + "/" + DataFolderLock::kFileName);
    const GameRun second =
        RunGameBinary({"--headless", "--frames", "2", "--data-dir", data}, dir + "/second.err");
    EXPECT_EQ(second.status, 2) << second.err;
    EXPECT_NE(second.err.find("another copy of the game is using the data folder"),
              std::string::npos)
        << second.err;
    Stop(first);
    fs::remove_all(dir);
}

// The store file alone, or the whole folder, deleted under a running game:
// within a second the game writes it again whole, says so, and keeps the
// folder to itself.
TEST(HostileStorage, AStoreDeletedUnderTheGameIsWrittenAgainWhole) {
    const struct {
        const char* what;
        bool wholeFolder;
        const char* said;
    } cases[] = {
        {"the store file", false, "was deleted or replaced while the game ran; wrote it again"},
        {"the data folder", true, "was deleted while the game ran; made it again and locked it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = Scratch();
        const std::string data = dir + "/data";
        const pid_t game = StartIdleGame(data, dir + "/game.err");
        ASSERT_GT(game, 0);
        const std::string saved = SavedDocument(data);
        if (c.wholeFolder) {
            fs::remove_all(data);
        } else {
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::remove(data + "/" + KeyValueStore::kFileName + suffix);
        }
        EXPECT_TRUE(WaitFor([&] { return SavedDocument(data) == saved; })) << SavedDocument(data);
        EXPECT_TRUE(WaitFor([&] {
            return ReadAll(dir + "/game.err").find(c.said) != std::string::npos;
        })) << ReadAll(dir + "/game.err");
        const GameRun second =
            RunGameBinary({"--headless", "--frames", "2", "--data-dir", data}, dir + "/second.err");
        EXPECT_EQ(second.status, 2) << second.err;
        Stop(game);
        EXPECT_EQ(SavedDocument(data), saved) << "the game's last save at exit";
        fs::remove_all(dir);
    }
}

// The store's own log file keeps within its cap, however much is written.
TEST(HostileStorage, TheStoresLogFileKeepsWithinItsCap) {
    const std::string dir = Scratch();
    {
        std::string error;
        auto store = KeyValueStore::Open(dir, &error);
        ASSERT_NE(store, nullptr) << error;
        const std::string big(8000, 'x');
        uintmax_t most = 0;
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(store->SetString("k" + std::to_string(i % 50), big + std::to_string(i)));
            if (i % 100 == 99) ASSERT_TRUE(store->Flush());
            std::error_code ec;
            most = std::max(most, fs::file_size(dir + "/" + KeyValueStore::kFileName + "-wal", ec));
        }
        EXPECT_GT(most, 0u);
        EXPECT_LE(most, static_cast<uintmax_t>(KeyValueStore::kLogBytes));
    }
    fs::remove_all(dir);
}

// Saved numbers at and beyond the int limit are read within their range, and
// adding to them saturates instead of wrapping.
TEST(HostileStorage, SavedCountsAreReadWithinRangeAndSaturate) {
    const std::pair<const char*, int> cases[] = {
        {"2147483647", GameData::MaxCount},
        {"2147483640", GameData::MaxCount},
        {"99999999999", GameData::MaxCount},
        {"-2147483648", -GameData::MaxCount},
        {"-5", -5},
        {"250", 250},
    };
    for (auto [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        SaveLoadData data;
        std::string error;
        ASSERT_TRUE(data.ReadJson(std::string(R"({"Game":{"Coins":{"value":)") + stored +
                                      R"(},"Arrows":{"value":)" + stored + "}}}",
                                  &error))
            << error;
        EXPECT_EQ(data.Game.Coins.Value(), expected);
        EXPECT_EQ(data.Game.Arrows.Value(), expected);
        data.Game.Coins.Add(INT_MAX);
        EXPECT_EQ(data.Game.Coins.Value(), GameData::MaxCount);
        data.Game.Coins.Add(INT_MIN);
        EXPECT_EQ(data.Game.Coins.Value(), -GameData::MaxCount);
    }
}

// Takes an arrow in its own step, which runs after the supply's, as the bow's does.
class LateShot : public Behaviour {
public:
    int atFrame = 3;
    int frame = 0;
    void fields(FieldVisitor& v) override { v("atFrame", atFrame); }

protected:
    void OnUpdate() override {
        if (++frame == atFrame) ArrowManager::instance->arrowsAmount -= 1;
    }
};

const bool lateShotRegistered = (BehaviourTypes::Register<LateShot>("HostileLateShot"), true);

TEST(HostileStorage, TheSavedArrowCountIsTheSuppliesAtTheEndOfEveryFrame) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load(
        {.arrows = 7, .objects = R"({"name": "Save", "behaviours": [{"type": "SaveLoadSystem"}]},
                                      {"name": "Shot", "behaviours": [{"type": "HostileLateShot"}]},)"}));
    ASSERT_NE(SLS::Data(), nullptr);
    for (int frame = 1; frame <= 8; ++frame) {
        a.w.Step();
        EXPECT_EQ(SLS::Data()->Game.Arrows.Value(), a.supply().arrowsAmount) << "frame " << frame;
    }
    EXPECT_EQ(a.supply().arrowsAmount, 6);
}

} // namespace
