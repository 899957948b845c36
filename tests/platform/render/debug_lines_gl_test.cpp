/*
 * Checks how long debug lines last, that worlds do not share them, and that the renderer shows
 * them. The static DebugLines calls act on the current world's list, and stepping a world is what
 * makes its lines expire. The drawing test reads pixels back from a real window and is skipped
 * where none can be opened.
 */
#include "platform/render/DebugLines.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The world is a member, so it exists before SetUp clears the lines.
class DebugLinesTest : public ::testing::Test {
protected:
    void SetUp() override { DebugLines::Clear(); }
    void TearDown() override { DebugLines::Clear(); }
    TestWorld w;
};

TEST_F(DebugLinesTest, ALineWithoutDurationLastsItsFrameAndLongerOnesTheirSeconds) {
    w.Step();
    DebugLines::Draw({0, 0, 0}, {1, 2, 3}, Color::red());
    DebugLines::Draw({0, 0, 0}, {0, 1, 0}, Color::green(), 0.5f);
    ASSERT_EQ(DebugLines::Lines().size(), 2u);
    EXPECT_EQ(DebugLines::Lines()[0].to, Vector3(1, 2, 3));
    EXPECT_EQ(DebugLines::Lines()[0].color.r, 1);

    w.Step();
    ASSERT_EQ(DebugLines::Lines().size(), 1u);
    EXPECT_EQ(DebugLines::Lines()[0].color.g, 1);
    // One ordinary frame and 0.4 seconds stay below the line's 0.5; the further 0.2 passes it.
    w.StepSeconds(0.4);
    EXPECT_EQ(DebugLines::Lines().size(), 1u);
    w.StepSeconds(0.2);
    EXPECT_TRUE(DebugLines::Lines().empty());
}

TEST_F(DebugLinesTest, EachWorldKeepsItsOwnLines) {
    TestWorld other; // current now
    other.Step();
    DebugLines::Draw({0, 0, 0}, {1, 0, 0}, Color::white(), 5);
    w->MakeCurrent();
    EXPECT_TRUE(DebugLines::Lines().empty());
    // Stepping this world must not age or drop the other's line.
    w.Step();
    other->MakeCurrent();
    ASSERT_EQ(DebugLines::Lines().size(), 1u);
    EXPECT_EQ(DebugLines::Lines()[0].to, Vector3(1, 0, 0));
}

TEST_F(DebugLinesTest, LinesLastTheirFrameEvenWhenTimeStandsStill) {
    // No scaled time passes, so a line without duration has to expire by frame rather than by
    // clock.
    w->clock().timeScale = 0;
    w.Step();
    DebugLines::Draw({0, 0, 0}, {1, 0, 0});
    w.Step();
    EXPECT_TRUE(DebugLines::Lines().empty());
}

TEST(DebugLinesDraw, TheRendererDrawsThemOverTheScene) {
    std::string openError;
    std::unique_ptr<Window> window = Window::Open({"debug lines test", 90, 160, false}, &openError);
    if (!window) GTEST_SKIP() << "no display for a GL window (" << openError << ")";
    TestWorld w;
    std::string error;
    auto created = Renderer::Create(*window, {90, 160, false}, &error);
    ASSERT_TRUE(created) << error;
    Renderer& renderer = w->AddSystem(std::move(created));
    SceneObject* cam = w->CreateObject("Camera");
    auto* camera = cam->AddBehaviour<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::black();
    renderer.SetCamera(camera);

    auto redInMiddleRow = [&] {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer.ReadPixels(rgba));
        int red = 0;
        // Five rows around the middle of 160 allow for rounding in where the line lands. One full
        // row is 90 pixels, so more than 80 means it crosses nearly the whole width.
        for (int y = 78; y <= 82; ++y)
            for (int x = 0; x < 90; ++x)
                red += rgba[size_t((y * 90 + x) * 4)] > 128 ? 1 : 0;
        return red;
    };
    w.Step();
    EXPECT_EQ(redInMiddleRow(), 0);
    // Across the view at the screen's middle height, drawn during the frame.
    struct Drawer : Behaviour {
        // Both ends lie outside the narrow view, so the line spans the picture.
        void OnUpdate() override { DebugLines::Draw({-5, 0, 5}, {5, 0, 5}, Color::red()); }
    };
    w->CreateObject("Drawer")->AddBehaviour<Drawer>();
    w.Step();
    EXPECT_GT(redInMiddleRow(), 80);
    // This test has no fixture to clear the lines afterwards.
    DebugLines::Clear();
}

} // namespace
