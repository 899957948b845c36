// A level whose file does not load: the card that says so takes the player
// on, pressed by an input script on the headless 720 x 1280 screen. Retry
// tries the same level again; Next level moves the saved level on and plays it.
#include "support/GameProcess.h"
#include "support/HostileAssets.h"
#include "support/SavedDocument.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(LoadFailedCard, RetryTriesAgainAndNextLevelMovesTheSaveOn) {
    HostileAssets assets({R"({"objects": [{"template": "templates/none.json"}]})", kSmallLevel});
    ASSERT_TRUE(assets.ok());
    // The card's Retry sits at (360, 480) and Next level at (360, 340), y up.
    const struct {
        const char* what;
        const char* script;
        size_t failures;
        int savedLevel;
    } cases[] = {
        {"no press: the card waits", "", 1, 1},
        {"retry", "60 down 360 480\n62 up 360 480\n", 2, 1},
        {"next level", "60 down 360 340\n62 up 360 340\n", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = assets.Path(std::string("data-") + c.what);
        std::ofstream(assets.Path("input.txt")) << c.script;
        const GameRun run =
            RunGameBinary({"--assets", assets.assets(), "--data-dir", data, "--level", "1",
                           "--headless", "--frames", "200", "--input", assets.Path("input.txt")},
                          assets.Path("err.txt"));
        // A run that ends on a level that did not load says so.
        EXPECT_EQ(run.status, c.savedLevel == 2 ? 0 : 1) << run.err;
        EXPECT_EQ(Count(run.err, "level scene 1 did not load"), c.failures) << run.err;
        EXPECT_NE(
            SavedDocument(data).find(R"("Level":{"value":)" + std::to_string(c.savedLevel) + "}"),
            std::string::npos)
            << SavedDocument(data);
    }
}

} // namespace
