#include "kit/SLS.h"
#include "kit/SaveLoadSystem.h"
#include "platform/services/KeyValueStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// A group's member names in the order the save data lists them.
template <class Group> std::vector<std::string> MemberNames() {
    Group group;
    std::vector<std::string> names;
    Group::Members(group, [&](const char* name, auto&) { names.push_back(name); });
    return names;
}

class SaveDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "volley-doc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::string error;
        auto opened = KeyValueStore::Open(dir, &error);
        ASSERT_NE(opened, nullptr) << error;
        store = &world->AddSystem(std::move(opened));
    }
    void TearDown() override { fs::remove_all(dir); }

    SaveLoadData* Start() {
        world.LoadJson(
            R"({"objects": [{"name": "Main", "behaviours": [{"type": "SaveLoadSystem"}]}]})");
        return SLS::Data();
    }

    TestWorld world;
    std::string dir;
    KeyValueStore* store = nullptr;
};

TEST_F(SaveDocumentTest, StoredValuesAreReadAndWrittenBackInFieldOrder) {
    store->SetString(
        "Data", R"({"Settings":{"VibrationEnabled":{"value":false},"MusicEnabled":{"value":false},)"
                R"("SoundEnabled":{"value":false}},)"
                R"("Game":{"Arrows":{"value":2},"Coins":{"value":340},"Level":{"value":17}}})");
    SaveLoadData* data = Start();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Game.Level.Value(), 17);
    EXPECT_EQ(data->Game.Coins.Value(), 340);
    EXPECT_EQ(data->Game.Arrows.Value(), 2);
    EXPECT_FALSE(data->Settings.SoundEnabled.Value());
    EXPECT_FALSE(data->Settings.VibrationEnabled.Value());
    EXPECT_FALSE(data->Settings.MusicEnabled.Value());
    SLS::Save();
    // Written back compact, every value as {"value": v} under its group, the
    // groups and their members in field order (the document had them reversed).
    const std::string saved = store->GetString("Data");
    const auto doc = nlohmann::ordered_json::parse(saved);
    EXPECT_EQ(doc.dump(), saved);
    EXPECT_EQ(Keys(doc), (std::vector<std::string>{"Game", "Settings"}));
    EXPECT_EQ(Keys(doc["Game"]), MemberNames<GameData>());
    EXPECT_EQ(Keys(doc["Settings"]), MemberNames<SettingsData>());
    EXPECT_EQ(doc["Game"]["Level"], nlohmann::ordered_json({{"value", 17}}));
    EXPECT_EQ(doc["Game"]["Coins"], nlohmann::ordered_json({{"value", 340}}));
    EXPECT_EQ(doc["Game"]["Arrows"], nlohmann::ordered_json({{"value", 2}}));
    EXPECT_EQ(doc["Settings"]["SoundEnabled"], nlohmann::ordered_json({{"value", false}}));
    EXPECT_EQ(doc["Settings"]["VibrationEnabled"], nlohmann::ordered_json({{"value", false}}));
    EXPECT_EQ(doc["Settings"]["MusicEnabled"], nlohmann::ordered_json({{"value", false}}));
}

TEST_F(SaveDocumentTest, AbsentWrongTypeAndUnknownMembersKeepTheDefaults) {
    struct Case {
        const char* document;
        int level, coins, arrows;
        bool sound, vibration;
    } cases[] = {
        {R"({"Game":{"Level":{"value":4},"Coins":{"value":50},"Arrows":{"value":3}}})", 4, 50, 3,
         true, true},
        {R"({"Game":{"Level":{"value":"7"},"Coins":{"value":12.5},"Arrows":{"value":true}},)"
         R"("Settings":{"SoundEnabled":{"value":0},"VibrationEnabled":{"value":false}}})",
         1, 0, 5, true, false},
        // A level beyond the last level number is read as the last one.
        {R"({"Game":{"Level":{"value":10000000000},"Coins":{"value":-3},"Arrows":7},)"
         R"("Settings":[],"Extra":{"value":1}})",
         GameData::MaxLevel, -3, 5, true, true},
        {R"({"Game":{"Level":{"other":2,"value":6}}})", 6, 0, 5, true, true},
        {"{}", 1, 0, 5, true, true},
    };
    for (const Case& c : cases) {
        SaveLoadData data;
        std::string error;
        ASSERT_TRUE(data.ReadJson(c.document, &error)) << c.document;
        EXPECT_EQ(data.Game.Level.Value(), c.level) << c.document;
        EXPECT_EQ(data.Game.Coins.Value(), c.coins) << c.document;
        EXPECT_EQ(data.Game.Arrows.Value(), c.arrows) << c.document;
        EXPECT_EQ(data.Settings.SoundEnabled.Value(), c.sound) << c.document;
        EXPECT_EQ(data.Settings.VibrationEnabled.Value(), c.vibration) << c.document;
        EXPECT_TRUE(data.Settings.MusicEnabled.Value()) << "absent: on; " << c.document;
    }
}

TEST_F(SaveDocumentTest, UnreadableDocumentIsKeptAsideAndTheDefaultsUsed) {
    const char* unreadable[] = {R"({"Game":{"Level":{"value":3)", "[1, 2]", "\"text\""};
    for (const char* document : unreadable) {
        TestWorld other;
        std::string error;
        auto opened = KeyValueStore::Open(dir, &error);
        ASSERT_NE(opened, nullptr) << error;
        KeyValueStore& s = other->AddSystem(std::move(opened));
        s.SetString("Data", document);
        other.LoadJson(
            R"({"objects": [{"name": "Main", "behaviours": [{"type": "SaveLoadSystem"}]}]})");
        ASSERT_NE(SLS::Data(), nullptr);
        EXPECT_EQ(SLS::Data()->Game.Level.Value(), 1) << document;
        EXPECT_TRUE(other.LogContains(LogLevel::Error, "kept it under \"Data.unreadable\""));
        EXPECT_EQ(s.GetString("Data.unreadable"), document); // replaces the older one
        EXPECT_EQ(s.GetString("Data"), document);            // untouched until the first save
        SLS::Data()->Game.Coins.SetValue(8);
        EXPECT_NE(s.GetString("Data").find(R"("Coins":{"value":8})"), std::string::npos);
        EXPECT_EQ(s.GetString("Data.unreadable"), document);
    }
}

TEST_F(SaveDocumentTest, EmptyDocumentGivesTheDefaultsSilently) {
    store->SetString("Data", "");
    SaveLoadData* data = Start();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Game.Arrows.Value(), 5);
    EXPECT_FALSE(world.LogContains(LogLevel::Error, "SaveLoadSystem"));
    EXPECT_FALSE(store->HasKey("Data.unreadable"));
}

TEST(SaveWithoutStoreTest, DefaultsAreUsedAndChangesStillAnnounced) {
    TestWorld world;
    world.LoadJson(
        R"({"objects": [{"name": "Main", "behaviours": [{"type": "SaveLoadSystem"}]}]})");
    EXPECT_TRUE(world.LogContains(LogLevel::Error, "no key-value store"));
    ASSERT_NE(SLS::Data(), nullptr);
    int seen = 0;
    SLS::Data()->Game.Level.OnValueChanged += [&](int v) { seen = v; };
    SLS::Data()->Game.Level.SetValue(2);
    EXPECT_EQ(seen, 2);
    SLS::Save();
}

TEST(SaveWithoutSystemTest, DataIsNoneAndAStandaloneValueStillChanges) {
    TestWorld world;
    EXPECT_EQ(SLS::Data(), nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Info, "SaveLoadSystem MonoSingletons is null"));
    SLS::Save();
    StoredValue<int> loose(3);
    loose.SetValue(4);
    EXPECT_EQ(loose.Value(), 4);
    StoredValue<bool> off;
    EXPECT_FALSE(off.Value());
}

} // namespace
