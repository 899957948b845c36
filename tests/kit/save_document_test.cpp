/*
 * Checks the JSON save document: how the text stored under "Data" becomes a SaveLoadData, and how
 * that is written back. Most tests put a document into a store in a temporary folder, load a scene
 * with a SaveLoadSystem and look at the values through SLS::Data(); others call ReadJson and
 * ToJson directly, with no world. The document has to be stored before the scene loads, because
 * loading is what reads it. The PlayerProgress rules, which work on the same GameData, are tested
 * here too, as are the cases with no store or no save system.
 */
#include "kit/PlayerProgress.h"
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

// The order is meaningful only because ordered_json keeps keys as they were inserted; the plain
// json type would sort them and hide a wrong field order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// A group's member names in the order the save data lists them.
template <class Group> std::vector<std::string> MemberNames() {
    // Members calls the visitor with each name and value. Taking the expected names from there
    // keeps the order checks valid when a member is added.
    Group group;
    std::vector<std::string> names;
    Group::Members(group, [&](const char* name, auto&) { names.push_back(name); });
    return names;
}

// Gives each test its own folder and a store in it. Start() is left to the test, so that it can
// fill the store first.
class SaveDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "volley-doc-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so the string must be
        // writable and holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::string error;
        auto opened = KeyValueStore::Open(dir, &error);
        ASSERT_NE(opened, nullptr) << error;
        // The world takes ownership; the pointer kept here is valid only as long as the world is.
        store = &world->AddSystem(std::move(opened));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Loads a scene with just the save system and returns its data, or null if no save system came
    // up, which is why callers assert on the result first.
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
    // Every value differs from its default, so a member that was not read would show. Groups and
    // members are in reverse order, so copying the old text back would fail the order checks
    // below.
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
    // Nothing has changed since loading, so the write has to be asked for.
    SLS::Save();
    // Written back compact, every value as {"value": v} under its group, the
    // groups and their members in field order (the document had them reversed).
    const std::string saved = store->GetString("Data");
    const auto doc = nlohmann::ordered_json::parse(saved);
    // dump() without an indent gives compact text, so equality rules out extra whitespace in the
    // saved string.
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
    // Each bad member falls back alone and its neighbours are still read. In the second document
    // "7", 12.5 and true are not whole numbers, giving 1, 0 and 5, and a 0 does not count as false
    // for the sound. In the third, 10000000000 exceeds a 32-bit int yet ends at MaxLevel, -3 coins
    // are taken as they are, and a bare 7 without its "value" object leaves the arrows at 5.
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
    // Fresh data for each document, so that values from the previous one can't pass for defaults.
    for (const Case& c : cases) {
        SaveLoadData data;
        std::string error;
        // Reading succeeds even when members are unusable; only a document that can't be read as a
        // whole is refused.
        ASSERT_TRUE(data.ReadJson(c.document, &error)) << c.document;
        EXPECT_EQ(data.Game.Level.Value(), c.level) << c.document;
        EXPECT_EQ(data.Game.Coins.Value(), c.coins) << c.document;
        EXPECT_EQ(data.Game.Arrows.Value(), c.arrows) << c.document;
        EXPECT_EQ(data.Settings.SoundEnabled.Value(), c.sound) << c.document;
        EXPECT_EQ(data.Settings.VibrationEnabled.Value(), c.vibration) << c.document;
        EXPECT_TRUE(data.Settings.MusicEnabled.Value()) << "absent: on; " << c.document;
    }
}

// A document written before the road, the shop and the daily challenge kept
// anything: its values stand, the new ones take their defaults, and the level
// it was on counts as reached.
TEST_F(SaveDocumentTest, ADocumentFromBeforeTheProgressMembersLoadsUnchanged) {
    const std::string old =
        R"({"Game":{"Level":{"value":9},"Coins":{"value":340},"Arrows":{"value":2}},)"
        R"("Settings":{"SoundEnabled":{"value":false},"VibrationEnabled":{"value":true},)"
        R"("MusicEnabled":{"value":true}}})";
    store->SetString("Data", old);
    SaveLoadData* data = Start();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Game.Level.Value(), 9);
    EXPECT_EQ(data->Game.Coins.Value(), 340);
    EXPECT_EQ(data->Game.Arrows.Value(), 2);
    EXPECT_FALSE(data->Settings.SoundEnabled.Value());
    // The document stores no furthest level, so it has to follow from Level.
    EXPECT_EQ(PlayerProgress::ReachedLevel(data->Game), 9);
    EXPECT_TRUE(data->Game.Stars.values().empty());
    // A level past the end of the star list counts as having no stars.
    EXPECT_EQ(PlayerProgress::BestStars(data->Game, 3), 0);
    EXPECT_EQ(data->Game.LooksOwned.Value(), 1);
    EXPECT_EQ(data->Game.Look.Value(), 0);
    EXPECT_EQ(data->Game.SecondChanceLevel.Value(), 0);
    EXPECT_EQ(data->Game.DailyDay.Value(), 0);
    EXPECT_EQ(store->GetString("Data"), old) << "loading alone rewrites nothing";
}

// Numbers out of range are corrected one by one, but a single element of the wrong kind drops the
// whole list: [5,-1,2,99999999999] becomes 3, 0, 2, 3, while [3,1.5] becomes empty rather than 3.
TEST_F(SaveDocumentTest, TheStarsOfEachLevelAreRangeCheckedAndRefusedWholeWhenNotNumbers) {
    struct Case {
        const char* stars;
        std::vector<int> read;
    } cases[] = {
        {"[3,2,0,1]", {3, 2, 0, 1}},
        {"[5,-1,2,99999999999]", {3, 0, 2, 3}}, // brought within 0..3
        {"[]", {}},
        {R"([3,"2",1])", {}}, // a list with anything but whole numbers keeps the default
        {"[3,1.5]", {}},
        {"3", {}},
        {R"({"1":3})", {}},
    };
    for (const Case& c : cases) {
        SaveLoadData data;
        std::string error;
        const std::string doc =
            std::string(R"({"Game":{"Level":{"value":4},"Stars":{"value":)") + c.stars + "}}}";
        ASSERT_TRUE(data.ReadJson(doc, &error)) << doc;
        EXPECT_EQ(data.Game.Stars.values(), c.read) << doc;
        EXPECT_EQ(data.Game.Level.Value(), 4) << "the rest of the document stands: " << doc;
    }
    SaveLoadData written;
    // The index counts from zero and the list grows to reach it, filling the gap with zeros:
    // setting index 2 in an empty list gives [0,0,3].
    written.Game.Stars.Set(2, 3);
    // SetValue applies the limit as well, so code can't store a look that loading would have to
    // correct.
    written.Game.Look.SetValue(GameData::MaxLook + 5);
    EXPECT_NE(written.ToJson().find(R"("Stars":{"value":[0,0,3]})"), std::string::npos)
        << written.ToJson();
    EXPECT_EQ(written.Game.Look.Value(), GameData::MaxLook);
    SaveLoadData back;
    std::string error;
    ASSERT_TRUE(back.ReadJson(written.ToJson(), &error)) << error;
    // Comparing the texts covers all members at once, including those this test never sets.
    EXPECT_EQ(back.ToJson(), written.ToJson());
}

TEST(PlayerProgressTest, AWinKeepsTheBestStarsOfAllAttemptsAndReachesTheNextLevel) {
    SaveLoadData data;
    GameData& game = data.Game;
    // All rows act on the same game, so each builds on the ones before. Winning level 5 moves the
    // furthest level from 3 to 6, and the later win on level 3 leaves it at 6.
    struct Attempt {
        int level, stars, best, reached;
    } attempts[] = {
        {1, 2, 2, 2}, {1, 1, 2, 2}, {1, 3, 3, 2}, // replays keep the best
        {2, 1, 1, 3}, {5, 2, 2, 6},               // a level opened further on reaches past it
        {3, 3, 3, 6},                             // an earlier one does not move the furthest back
    };
    for (const Attempt& a : attempts) {
        PlayerProgress::RecordWin(game, a.level, a.stars);
        EXPECT_EQ(PlayerProgress::BestStars(game, a.level), a.best) << "level " << a.level;
        EXPECT_EQ(PlayerProgress::ReachedLevel(game), a.reached) << "level " << a.level;
    }
    // Winning level 5 made the list long enough to cover level 4, whose filled-in entry must read
    // as no stars.
    EXPECT_EQ(PlayerProgress::BestStars(game, 4), 0) << "never won";
    // The last level has no successor, so the furthest level stays put. Its stars are not
    // recorded, and asking for them gives 0 instead of failing.
    game.Level.SetValue(GameData::MaxLevel);
    PlayerProgress::RecordWin(game, GameData::MaxLevel, 3);
    EXPECT_EQ(PlayerProgress::ReachedLevel(game), GameData::MaxLevel) << "nothing past the last";
    EXPECT_EQ(PlayerProgress::BestStars(game, GameData::MaxLevel), 0) << "beyond the kept list";
}

TEST_F(SaveDocumentTest, UnreadableDocumentIsKeptAsideAndTheDefaultsUsed) {
    // One text is cut off; the other two are valid JSON but not objects, and are treated the same
    // way.
    const char* unreadable[] = {R"({"Game":{"Level":{"value":3)", "[1, 2]", "\"text\""};
    for (const char* document : unreadable) {
        // A new world for each text, on the same folder, so the second and third passes find the
        // copy set aside by the previous one. The fixture's own world has no save system here, as
        // Start() is not called.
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
        // This change triggers the first save, which replaces the bad text under "Data". The
        // player's old text then survives only in the copy.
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
    // Unlike the texts in the test above, this one leaves nothing worth setting aside.
    EXPECT_FALSE(store->HasKey("Data.unreadable"));
}

// Doesn't use the fixture, which always adds a store. The missing store is reported once the scene
// loads, yet values keep working in memory and their events still fire.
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
    // With nowhere to write, saving must simply return.
    SLS::Save();
}

// With no save system, Data() gives null and logs at Info level rather than as an error, so
// callers have to check the pointer. Save() does nothing harmful in that state.
TEST(SaveWithoutSystemTest, DataIsNoneAndAStandaloneValueStillChanges) {
    TestWorld world;
    EXPECT_EQ(SLS::Data(), nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Info, "SaveLoadSystem MonoSingletons is null"));
    SLS::Save();
    // A value that belongs to no save data has nobody to notify of a change, but must still take
    // it.
    StoredValue<int> loose(3);
    loose.SetValue(4);
    EXPECT_EQ(loose.Value(), 4);
    StoredValue<bool> off;
    EXPECT_FALSE(off.Value());
}

} // namespace
