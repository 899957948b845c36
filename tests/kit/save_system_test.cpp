/*
 * Checks when SaveLoadSystem writes to the store. A changed value is written at once if the system
 * is idle, and that write starts a cool-down of saveDelay seconds; changes during it only set
 * needSave, and a single write at its end stores the latest values. SLS::Save() and ForceSave()
 * skip the wait and restart the cool-down. The tests step the world's clock and compare the live
 * data with what is really in the store, and the last two make sure an owed write is not lost when
 * the system or the world goes away.
 */
#include "kit/SLS.h"
#include "kit/SaveLoadSystem.h"
#include "platform/core/Scene.h"
#include "platform/services/KeyValueStore.h"
#include "support/SaveDocuments.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A world with a store in a temporary folder; Start() loads the main scene
// holding the save system.
class SaveSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "volley-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::string error;
        auto opened = KeyValueStore::Open(dir, &error);
        ASSERT_NE(opened, nullptr) << error;
        // The store must be in the world before Start() loads the scene that uses it.
        store = &world->AddSystem(std::move(opened));
    }
    void TearDown() override { fs::remove_all(dir); }

    // With the default delay of 0 there is no cool-down to wait for, so changes are written
    // straight away.
    SaveLoadSystem* Start(float saveDelay = 0) {
        world.LoadJson(R"({"objects": [{"name": "Main", "behaviours": [)"
                       R"({"type": "SaveLoadSystem", "saveDelay": )" +
                       std::to_string(saveDelay) + "}]}]}");
        return SaveLoadSystem::Instance();
    }
    // Parses the stored text into separate data, so it shows what has been written and not the
    // live value. Tests that delete the key ask HasKey instead.
    int Coins() const {
        SaveLoadData stored;
        EXPECT_TRUE(stored.ReadJson(store->GetString("Data"), nullptr));
        return stored.Game.Coins.Value();
    }

    TestWorld world;
    std::string dir;
    KeyValueStore* store = nullptr;
};

TEST_F(SaveSystemTest, FirstRunGivesTheDefaultsAndWritesTheFreshDocument) {
    SaveLoadSystem* sls = Start();
    ASSERT_NE(sls, nullptr);
    SaveLoadData* data = SLS::Data();
    ASSERT_EQ(data, sls->Data());
    EXPECT_EQ(data->Game.Level.Value(), 1);
    EXPECT_EQ(data->Game.Coins.Value(), 0);
    EXPECT_EQ(data->Game.Arrows.Value(), 5);
    EXPECT_TRUE(data->Settings.SoundEnabled.Value());
    EXPECT_TRUE(data->Settings.VibrationEnabled.Value());
    world.Step(3);
    EXPECT_FALSE(store->HasKey("Data")); // nothing is written before the first save
    SLS::Save();
    EXPECT_EQ(store->GetString("Data"), FreshSaveDocument());
    // The save system lives in the scene that survives scene loads.
    EXPECT_EQ(sls->object().scene(), &world->scenes().persistentScene());
}

TEST_F(SaveSystemTest, EqualValueRaisesNothingAndNewValueIsStoredBeforeTheEvent) {
    Start();
    auto& coins = SLS::Data()->Game.Coins;
    std::vector<std::pair<int, int>> seen; // (argument, value read in the handler)
    int storedInHandler = -1;
    coins.OnValueChanged += [&](int v) {
        seen.emplace_back(v, coins.Value());
        // Reading the store inside the handler proves the order: it would not find 12 yet if the
        // event came before the write.
        storedInHandler = Coins();
    };
    // 0 is already the default, so this is no change: no event and no write.
    coins.SetValue(0);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(store->HasKey("Data"));

    coins.SetValue(12);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(12, 12));
    EXPECT_EQ(storedInHandler, 12);

    // With the key gone, even a write of identical text would be noticed.
    store->DeleteKey("Data");
    coins.SetValue(12);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(store->HasKey("Data"));

    auto& sound = SLS::Data()->Settings.SoundEnabled;
    // Starts as true so that a handler that never runs fails the test too.
    bool soundSeen = true;
    sound.OnValueChanged += [&](bool v) { soundSeen = v && sound.Value(); };
    sound.SetValue(false);
    EXPECT_FALSE(soundSeen);
    EXPECT_NE(store->GetString("Data").find(R"("SoundEnabled":{"value":false})"),
              std::string::npos);
}

// The first write at 0 s blocks writing until 2 s. The changes at 0.5 s and 1.5 s share one write:
// the store still holds 1 at 1.95 s and has 3 at 2.05 s, without ever holding 2.
TEST_F(SaveSystemTest, CoolDownBatchesChangesAndRestartsAfterAnOwedWrite) {
    SaveLoadSystem* sls = Start(2);
    auto& coins = SLS::Data()->Game.Coins;
    coins.SetValue(1); // 0 s: idle, written at once
    EXPECT_EQ(Coins(), 1);
    EXPECT_FLOAT_EQ(sls->delay, 2);
    world.StepSeconds(0.5);
    coins.SetValue(2);
    world.StepSeconds(1.0);
    coins.SetValue(3); // 1.5 s
    EXPECT_TRUE(sls->needSave);
    world.StepSeconds(0.45);
    EXPECT_EQ(Coins(), 1);
    world.StepSeconds(0.1); // about 2 s: the owed write, with the latest value
    EXPECT_EQ(Coins(), 3);
    EXPECT_FALSE(sls->needSave);

    // That write started the next cool-down, so a change at 3 s waits for its end.
    store->DeleteKey("Data");
    // This brings the clock to 3 s; the cool-down begun at about 2 s ends at about 4 s, which the
    // next step passes at 4.1 s.
    world.StepSeconds(0.95);
    coins.SetValue(4);
    EXPECT_FALSE(store->HasKey("Data"));
    world.StepSeconds(1.1);
    EXPECT_EQ(Coins(), 4);

    // One write per cool-down: nothing more is written while no change comes.
    store->DeleteKey("Data");
    // Long enough to outlast the cool-down begun at about 4 s. With no write owed it ends without
    // starting another, and delay rests at exactly 0.
    world.StepSeconds(2.5);
    EXPECT_FALSE(store->HasKey("Data"));
    EXPECT_EQ(sls->delay, 0);
    coins.SetValue(5); // idle again: at once
    EXPECT_EQ(Coins(), 5);
}

TEST_F(SaveSystemTest, ChangeAfterAnIdleCoolDownIsWrittenAtOnce) {
    Start(2);
    auto& coins = SLS::Data()->Game.Coins;
    coins.SetValue(1);
    // Nothing changed during the 2 s, so the system is idle again by now.
    world.StepSeconds(3);
    coins.SetValue(2);
    EXPECT_EQ(Coins(), 2);
}

TEST_F(SaveSystemTest, SaveDuringACoolDownWritesAtOnceAndRestartsIt) {
    SaveLoadSystem* sls = Start(2);
    auto& coins = SLS::Data()->Game.Coins;
    coins.SetValue(1);
    world.StepSeconds(1);
    coins.SetValue(2);
    EXPECT_EQ(Coins(), 1);
    // Writes at 1 s, clears the owed write and moves the end of the cool-down from 2 s to 3 s.
    SLS::Save();
    EXPECT_EQ(Coins(), 2);
    EXPECT_FALSE(sls->needSave);
    EXPECT_FLOAT_EQ(sls->delay, 2);

    world.StepSeconds(1.5); // 2.5 s: the first cool-down would be over by now
    coins.SetValue(3);
    EXPECT_EQ(Coins(), 2);
    world.StepSeconds(0.4);
    EXPECT_EQ(Coins(), 2);
    world.StepSeconds(0.2); // about 3 s: the restarted cool-down ends
    EXPECT_EQ(Coins(), 3);

    // Part of the cool-down begun at about 3 s has already run, so a delay of exactly 2 shows that
    // it was restarted.
    sls->ForceSave();
    EXPECT_FLOAT_EQ(sls->delay, 2);
}

TEST_F(SaveSystemTest, OwedSaveIsWrittenWhenTheSaveSystemGoes) {
    Start(2);
    auto& coins = SLS::Data()->Game.Coins;
    coins.SetValue(1);
    world.Step();
    coins.SetValue(9);
    EXPECT_EQ(Coins(), 1);
    // The cool-down is still running after a single frame, so the 9 can reach the store only
    // because the system is going.
    Destroy(SaveLoadSystem::Instance()->object());
    world.Step();
    EXPECT_EQ(Coins(), 9);
}

TEST_F(SaveSystemTest, OwedSaveIsWrittenWhenTheGameQuits) {
    {
        // A second world on the fixture's folder, in a scope of its own so that its destruction
        // stands for quitting. Level 2 is written at once and level 3 is still owed when the scope
        // ends.
        TestWorld game;
        std::string error;
        auto opened = KeyValueStore::Open(dir, &error);
        ASSERT_NE(opened, nullptr) << error;
        KeyValueStore& own = game->AddSystem(std::move(opened));
        game.LoadJson(R"({"objects": [{"name": "Main", "behaviours": [)"
                      R"({"type": "SaveLoadSystem", "saveDelay": 5}]}]})");
        SLS::Data()->Game.Level.SetValue(2);
        game.Step();
        SLS::Data()->Game.Level.SetValue(3);
        EXPECT_NE(own.GetString("Data").find(R"("Level":{"value":2})"), std::string::npos);
    }
    // Read through the fixture's store, since the one that wrote the value is gone with its world;
    // the two share only the folder.
    EXPECT_NE(store->GetString("Data").find(R"("Level":{"value":3})"), std::string::npos);
}

} // namespace
