#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include "support/GlTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kW = 180, kH = 320; // a quarter of the reference resolution

class UiRender : public GlTest<kW, kH> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!renderer) return;
        InstallUiPass(*renderer, world->world());
    }
};

TEST_F(UiRender, CanvasDrawsOverTheSceneWhereItsRectanglesAre) {
    // A green sky, a red square in the top-left quarter and a half-alpha
    // blue bar along the bottom.
    LoadJson(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "behaviours": [{"type": "Camera"}]},
      {"name": "Env", "behaviours": [
        {"type": "RenderSettings", "skyTop": [0, 1, 0, 1], "skyBottom": [0, 1, 0, 1]}]},
      {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [
        {"name": "Red", "behaviours": [{"type": "RectTransform", "anchorMin": [0, 1],
           "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [360, 640]},
          {"type": "Image", "color": [1, 0, 0, 1]}]},
        {"name": "Bar", "behaviours": [{"type": "RectTransform", "anchorMin": [0, 0],
           "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 200]},
          {"type": "CanvasGroup", "alpha": 0.5},
          {"type": "Image", "color": [0, 0, 1, 1]}]}]}]})");
    world->Step();
    ExpectColour(At(40, 80), {255, 0, 0});        // inside the red square
    ExpectColour(At(130, 80), {0, 255, 0});       // right of it: sky
    ExpectColour(At(40, 200), {0, 255, 0});       // below it: sky
    ExpectColour(At(90, kH - 10), {0, 128, 128}); // half blue over green
    ExpectColour(At(90, kH - 60), {0, 255, 0});   // above the bar
}

TEST_F(UiRender, ShowcaseSceneDraws) {
    ASSERT_TRUE(LoadFile("scenes/ui_showcase.json"));
    world->Step(3);
    EXPECT_GT(renderer->stats().drawCalls, 2);
    // The red corner swatch of the showcase sits at the top left.
    ExpectColour(At(8, 8), {230, 40, 40});
    if (const char* out = std::getenv("VOLLEY_UI_SHOT")) {
        std::string error;
        EXPECT_TRUE(renderer->Screenshot(out, &error)) << error;
    }
}

} // namespace
