/*
 * Checks textures first as pixels in memory and as PNG files, then as drawn on a quad. The drawing
 * tests share one window for the whole suite, while each gets its own world and renderer, and they
 * are skipped where no window can be opened. Pixel edits stay in memory until Apply, which the
 * last test shows by stepping the world before and after it.
 */
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Texture, PixelsRoundTripAndReadsOutsideOrFromUnreadableTexturesAreRefused) {
    TestWorld w;
    Texture t(3, 2, Color::blue());
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.data().size(), 3u * 2u * 4u);
    t.SetPixel(2, 1, Color(1, 0.5f, 0, 0.25f));
    const Color c = t.GetPixel(2, 1);
    EXPECT_NEAR(c.r, 1, 1e-6);
    // Channels are stored in 8 bits, so 0.5 * 255 = 127.5 has to move by half a step; 0.51 leaves
    // a little room for float error.
    EXPECT_NEAR(c.g, 0.5f, 0.51f / 255);
    EXPECT_NEAR(c.a, 0.25f, 0.51f / 255);
    EXPECT_EQ(t.GetPixel(0, 0).b, 1);
    EXPECT_EQ(t.GetPixels(1, 0, 2, 2).size(), 4u);

    t.SetPixel(3, 0, Color::red()); // outside: ignored
    EXPECT_EQ(t.GetPixel(3, 0).a, 0);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "outside"));
    // Columns 2 and 3 of a texture 3 wide: a block partly outside gives nothing, not a cut-down
    // block.
    EXPECT_TRUE(t.GetPixels(2, 0, 2, 1).empty());

    t.readable = false;
    // The pixel is blue, so 0 shows that the read was refused.
    EXPECT_EQ(t.GetPixel(0, 0).b, 0);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "not readable"));

    Texture empty(-4, 5);
    // A negative size is taken as 0.
    EXPECT_EQ(empty.width(), 0);
    EXPECT_TRUE(empty.data().empty());
}

TEST(Texture, LoadsAPngBottomRowFirstAndReportsFilesItCannotRead) {
    TestWorld w;
    const auto path = std::filesystem::temp_directory_path() / "volley_texture_test.png";
    // Two rows, top red, bottom green, as the file stores them (top first).
    const uint8_t rows[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // The last argument is the row stride: 2 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, rows, 8));
    std::string error;
    auto t = Texture::Load(path.string(), &error, true);
    ASSERT_TRUE(t) << error;
    // Row 0 is the bottom one, so the file's rows are turned over on loading.
    EXPECT_EQ(t->GetPixel(0, 0).g, 1);
    EXPECT_EQ(t->GetPixel(1, 1).r, 1);
    // Without the third argument a loaded texture cannot be read back.
    EXPECT_FALSE(Texture::Load(path.string(), &error)->readable);
    std::filesystem::remove(path);

    EXPECT_FALSE(Texture::Load(path.string(), &error));
    EXPECT_NE(error.find("volley_texture_test.png"), std::string::npos);
}

class TextureDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A static raw pointer, so TearDownTestSuite has to delete it.
        window = Window::Open({"texture test", 90, 160, false}, &openError).release();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so no renderer is made without a window.
        if (!window) GTEST_SKIP() << "no display for a GL window (" << openError << ")";
        std::string error;
        auto r = Renderer::Create(*window, {90, 160, false}, &error);
        ASSERT_TRUE(r) << error;
        // The world takes ownership; this pointer is valid only as long as w.
        renderer = &w->AddSystem(std::move(r));
    }
    std::array<int, 3> Centre() {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer->ReadPixels(rgba));
        // Row 80, column 45, 4 bytes a pixel: (7200 + 45) * 4 = 28980.
        const uint8_t* p = &rgba[size_t((80 * 90 + 45) * 4)];
        return {p[0], p[1], p[2]};
    }
    static inline Window* window = nullptr;
    static inline std::string openError;
    TestWorld w;
    Renderer* renderer = nullptr;
};

TEST_F(TextureDrawTest, AMaterialShowsItsTextureAndItsChangesOnceApplied) {
    SceneObject* cam = w->CreateObject("Camera");
    Camera* camera = cam->AddBehaviour<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    // The camera has no tag, so it is handed over directly.
    renderer->SetCamera(camera);
    SceneObject* quad = w->CreateObject("Quad");
    quad->SetPosition({0, 0, 3});
    auto* r = quad->AddBehaviour<MeshRenderer>();
    r->mesh = MeshKind::Quad;
    r->material().lit = false;
    auto image = std::make_shared<Texture>(4, 4, Color::blue());
    r->material().mainTexture = image;
    w.Step();
    EXPECT_EQ(Centre(), (std::array<int, 3>{0, 0, 255}));

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image->SetPixel(x, y, Color::red());
    w.Step();
    EXPECT_EQ(Centre(), (std::array<int, 3>{0, 0, 255})) << "uploaded before Apply";
    image->Apply();
    w.Step();
    EXPECT_EQ(Centre(), (std::array<int, 3>{255, 0, 0}));

    // A texture dropped by its material is released; the next one is uploaded afresh.
    image.reset();
    // The test has let go of its own reference, so this assignment drops the material's hold on
    // the old texture too.
    r->material().mainTexture = std::make_shared<Texture>(2, 2, Color::green());
    w.Step();
    EXPECT_EQ(Centre(), (std::array<int, 3>{0, 255, 0}));
}

} // namespace
