// A test suite that draws: one hidden-size GL window per suite (skipped when
// there is no display), a renderer drawing W x H frames offscreen with what the
// game hands it (UI, particles), and reads of the last frame's pixels.
#pragma once

#include "app/Engine.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct Pixel {
    int r, g, b;
};

inline void ExpectColour(Pixel p, Pixel want, int tolerance = 40) {
    EXPECT_NEAR(p.r, want.r, tolerance);
    EXPECT_NEAR(p.g, want.g, tolerance);
    EXPECT_NEAR(p.b, want.b, tolerance);
}

template <int W, int H> class GlTest : public ::testing::Test {
protected:
    static constexpr int kW = W, kH = H;

    static void SetUpTestSuite() {
        window = Window::Open({"test", W, H, false}, &openError).release();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    // Skips the test without a display; else a fresh world with a renderer.
    void SetUp() override {
        if (!window) GTEST_SKIP() << "no display for a GL window (" << openError << ")";
        world = std::make_unique<TestWorld>();
        renderer = MakeRenderer({W, H, false});
    }
    void TearDown() override { world.reset(); }

    Renderer* MakeRenderer(RendererOptions options) {
        std::string error;
        auto r = Renderer::Create(*window, std::move(options), &error);
        EXPECT_TRUE(r) << error;
        if (!r) return nullptr;
        Renderer& added = (*world)->AddSystem(std::move(r));
        InstallRenderPasses(added, world->world());
        return &added;
    }

    // Load a scene into the world and draw the frames through its main camera.
    Scene* LoadJson(const std::string& json) { return Seen(world->LoadJson(json)); }
    Scene* LoadFile(const std::string& path) { return Seen(world->LoadFile(path)); }
    Scene* Seen(Scene* scene) {
        HandViewCamera(*renderer, world->world());
        return scene;
    }

    // The last frame's pixel at x right, y down from the top-left, like the image.
    Pixel At(int x, int y) {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer->ReadPixels(rgba));
        if (rgba.size() < size_t(W * H * 4)) return {-1, -1, -1};
        const uint8_t* p = &rgba[size_t((y * W + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    static inline Window* window = nullptr;
    static inline std::string openError;
    std::unique_ptr<TestWorld> world;
    Renderer* renderer = nullptr;
};
