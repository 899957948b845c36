// A run in a window steps the time its frames really took: the recording
// keeps each step, and a replay, headless or in a window, gives the same
// world frame for frame.
#include "BotRun.h"

namespace {

TEST(WindowReplay, ARunInAWindowReplaysFrameForFrame) {
    bot::TempDir dir;
    ASSERT_NE(bot::RunVolley({"--window", "360x640", "--autoplay", "--levels", "1-1", "--frames",
                              "240", "--data-dir", dir / "data", "--record", dir / "run.rec",
                              "--state-hash", "1"},
                             dir / "window.txt"),
              -1);
    const std::vector<std::string> played = bot::HashLines(dir / "window.txt");
    ASSERT_EQ(played.size(), 240u);
    const std::string recording = bot::ReadText(dir / "run.rec");
    EXPECT_NE(recording.find("\n#! screen 360x640\n"), std::string::npos);
    // Wall-clock frames differ in length: the steps are in the recording.
    EXPECT_NE(recording.find("\n#! step "), std::string::npos);
    // The bot pressed in the window's joystick area.
    EXPECT_NE(recording.find(" down "), std::string::npos);

    for (std::vector<std::string> how : {std::vector<std::string>{"--headless"}, {"--uncapped"}}) {
        how.insert(how.end(), {"--replay", dir / "run.rec", "--state-hash", "1"});
        EXPECT_EQ(bot::RunVolley(how, dir / "replay.txt"), 0) << how[0];
        EXPECT_EQ(bot::HashLines(dir / "replay.txt"), played) << how[0];
    }
}

} // namespace
