/*
 * Draws the log window over a plain white scene and counts dark pixels while it is hidden, shown
 * and hidden again. The renderer calls the overlay function during a step, so a change of
 * visibility shows in the pixels after the next one. Skipped where no window can be opened.
 */
#include "app/Engine.h"
#include "platform/render/ImGuiOverlay.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/LogWindow.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(ImGuiOverlay, TheVisibleLogWindowIsDrawnOverTheFrame) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open({"overlay test", 180, 320, false}, &error);
    if (!window) GTEST_SKIP() << "no display for a GL window (" << error << ")";
    TestWorld w;
    auto created = Renderer::Create(*window, {180, 320, false}, &error);
    ASSERT_TRUE(created) << error;
    Renderer& renderer = w->AddSystem(std::move(created));
    LogWindow& log = w->AddSystem(std::make_unique<LogWindow>());
    auto overlay = ImGuiOverlay::Create(*window, &error);
    ASSERT_TRUE(overlay) << error;
    // Tried while the first overlay is alive, since only one may exist at a time.
    EXPECT_FALSE(ImGuiOverlay::Create(*window, &error)) << "a second ImGui context";
    renderer.SetOverlay(
        [&](int width, int height) { DrawLogWindow(*overlay, log, width, height); });

    SceneObject* cam = w->CreateObject("Camera");
    auto* camera = cam->AddBehaviour<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::white();
    renderer.SetCamera(camera);
    // Added while the window is hidden, so the first count shows that waiting text alone draws
    // nothing.
    log.AddLine("StartLevel", "Level_1", "Analytics", Color::green());

    auto darkPixels = [&] {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer.ReadPixels(rgba));
        int dark = 0;
        // Four bytes per pixel, of which the red one is enough: the white background has it at
        // full.
        for (size_t i = 0; i < rgba.size(); i += 4)
            dark += rgba[i] < 128 ? 1 : 0;
        return dark;
    };
    w.Step();
    EXPECT_EQ(darkPixels(), 0);
    log.visible = true;
    w.Step();
    EXPECT_GT(darkPixels(), 180 * 320 / 10); // the window's dark background
    // Hiding it again must leave no trace of the window in the next frame.
    log.visible = false;
    w.Step();
    EXPECT_EQ(darkPixels(), 0);
}

} // namespace
