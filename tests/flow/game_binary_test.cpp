#include "FlowWorld.h"
#include "support/GameProcess.h"
#include "support/SaveDocuments.h"

namespace {

class GameBinaryTest : public FlowTest {};

TEST_F(GameBinaryTest, AFreshRunSavesTheFreshDocumentAndReportsTheFirstLevelStart) {
    std::string data = dir + "/data";
    ASSERT_EQ(RunGame({"--headless", "--frames", "120", "--data-dir", data}), 0);
    std::string error;
    std::unique_ptr<KeyValueStore> saved = KeyValueStore::Open(data, &error);
    ASSERT_NE(saved, nullptr) << error;
    // The fresh document as the first level leaves it: its supply writes the
    // arrows it holds (10) into the save every frame.
    EXPECT_EQ(saved->GetString("Data"),
              FreshSaveDocumentWith(R"({"Game":{"Arrows":{"value":10}}})"));
    EXPECT_EQ(ReadAnalyticsRows(saved->path()),
              (std::vector<AnalyticsRow>{{"start", "Game", "Level_1"}}));
}

} // namespace
