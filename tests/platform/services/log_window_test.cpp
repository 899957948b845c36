/*
 * Checks the on-screen log: which lines it keeps, how they are copied to the engine log, and which
 * keys and touches show or hide it. The static Add also works without a LogWindow in the world,
 * and then only the engine log gets the line. Input takes effect at the next Step, so each press
 * is followed by one.
 */
#include "platform/services/LogWindow.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class LogWindowTest : public ::testing::Test {
protected:
    TestWorld w;
    // Initialised from w, so it must stay declared after it.
    LogWindow& log = w->AddSystem(std::make_unique<LogWindow>());
};

TEST_F(LogWindowTest, LinesAreKeptBoundedAndMirroredToTheEngineLog) {
    LogWindow::Add("StartLevel", "Level_1", "Analytics", Color::green());
    LogWindow::Add("Init", "", "Analytics", Color::green());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].key, "StartLevel");
    EXPECT_EQ(log.lines()[0].value, "Level_1");
    EXPECT_EQ(log.lines()[0].category, "Analytics");
    EXPECT_EQ(log.lines()[0].color.g, 1);
    EXPECT_TRUE(w.LogContains(LogLevel::Info, "[Analytics] StartLevel: Level_1"));
    EXPECT_TRUE(w.LogContains(LogLevel::Info, "[Analytics] Init"));

    for (size_t i = 0; i < LogWindow::kMaxLines + 3; ++i)
        log.AddLine(std::to_string(i), "", "Test", Color::white());
    ASSERT_EQ(log.lines().size(), LogWindow::kMaxLines);
    // With the two lines above, kMaxLines + 5 were added, so five are dropped: those two and the
    // keys 0, 1 and 2.
    EXPECT_EQ(log.lines().front().key, "3");
    EXPECT_EQ(log.lines().back().key, std::to_string(LogWindow::kMaxLines + 2));
}

TEST(LogWindowWithoutSystem, LinesStillReachTheEngineLog) {
    TestWorld w;
    EXPECT_EQ(LogWindow::current(), nullptr);
    LogWindow::Add("FailLevel", "Level_3", "Analytics", Color::green());
    EXPECT_TRUE(w.LogContains("[Analytics] FailLevel: Level_3"));
}

TEST_F(LogWindowTest, F1TogglesTheWindow) {
    w.KeyDown(Key::F1);
    w.Step();
    EXPECT_TRUE(log.visible);
    w.Step(); // held, not pressed again
    EXPECT_TRUE(log.visible);
    w.KeyUp(Key::F1);
    w.KeyDown(Key::F2);
    w.Step();
    EXPECT_TRUE(log.visible);
    w.KeyDown(Key::F1);
    w.Step();
    EXPECT_FALSE(log.visible);
}

TEST_F(LogWindowTest, OnlyThreeFingersTouchingDownTogetherToggleTheWindow) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> fingersPerFrame; // ids that touch down, frame by frame
        bool visible;
    };
    const Case cases[] = {
        {"three at once", {{1, 2, 3}}, true},
        {"two", {{1, 2}}, false},
        {"three over two frames", {{1, 2}, {3}}, false},
        {"four at once", {{1, 2, 3, 4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three fingers toggle the window, so each case has to start from hidden for its expected
        // value to hold.
        log.visible = false;
        for (const auto& frame : c.fingersPerFrame) {
            for (int id : frame)
                w.PointerDown({float(id) * 50, 100}, id);
            w.Step();
        }
        EXPECT_EQ(log.visible, c.visible);
        for (int id = 1; id <= 4; ++id)
            w.PointerUp({float(id) * 50, 100}, id);
        // This step lets the releases take effect, so that no finger of this case counts as
        // touching in the next one.
        w.Step();
    }
}

} // namespace
