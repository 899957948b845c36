#include "FlowWorld.h"
#include "support/GameProcess.h"

namespace {

// The fresh document as the first level leaves it: its supply writes the
// arrows it holds (10) into the save every frame.
const char* kFreshDocument =
    R"({"Game":{"Level":{"value":1},"Coins":{"value":0},"Arrows":{"value":10}},)"
    R"("Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true},)"
    R"("MusicEnabled":{"value":true}}})";

class GameBinaryTest : public FlowTest {};

TEST_F(GameBinaryTest, AFreshRunSavesTheFreshDocumentAndReportsTheFirstLevelStart) {
    std::string data = dir + "/data";
    ASSERT_EQ(RunGame({"--headless", "--frames", "120", "--data-dir", data}), 0);
    std::string error;
    std::unique_ptr<KeyValueStore> saved = KeyValueStore::Open(data, &error);
    ASSERT_NE(saved, nullptr) << error;
    EXPECT_EQ(saved->GetString("Data"), kFreshDocument);
    EXPECT_EQ(ReadAnalyticsRows(saved->path()),
              (std::vector<AnalyticsRow>{{"start", "Game", "Level_1"}}));
}

} // namespace
