#include "kit/Extensions.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A texture whose pixel (x, y) has red x / 255 and green y / 255.
std::shared_ptr<Texture> Gradient(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Color(float(x) / 255, float(y) / 255, 0, 1));
    return t;
}

// The source coordinates a gradient pixel came from.
std::pair<int, int> Origin(const Texture& t, int x, int y) {
    const uint8_t* p = &t.data()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
    return {p[0], p[1]};
}

TEST(CreateReadableTexture, CopiesTheSpritesRectangleFromAnUnreadableTexture) {
    TestWorld w;
    auto source = Gradient(8, 6);
    source->readable = false;
    auto copy = Extensions::CreateReadableTexture({source, {2, 1, 3.9f, 2.5f}});
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->readable);
    EXPECT_EQ(copy->width(), 3);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(Origin(*copy, 0, 0), std::make_pair(2, 1));
    EXPECT_EQ(Origin(*copy, 2, 1), std::make_pair(4, 2));
    EXPECT_FALSE(w.LogContains(LogLevel::Error, "CreateReadableTexture"));
}

TEST(CreateReadableTexture, ARectangleOutsideItsTextureOrNoTextureIsReported) {
    TestWorld w;
    auto copy = Extensions::CreateReadableTexture({Gradient(4, 4), {3, 3, 2, 2}});
    ASSERT_TRUE(copy);
    EXPECT_EQ(Origin(*copy, 0, 0), std::make_pair(3, 3));
    EXPECT_EQ(copy->GetPixel(1, 1).a, 0); // outside the source: clear
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "outside its texture"));

    EXPECT_FALSE(Extensions::CreateReadableTexture({nullptr, {0, 0, 2, 2}}));
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "no texture"));
}

TEST(MyResize, CropsTheCentreToTheNewAspectAndStretchesWithPointSampling) {
    TestWorld w;
    struct Case {
        int srcW, srcH, newW, newH;
        // Source pixel expected at new (0, 0) and at the new top-right corner.
        std::pair<int, int> first, last;
    };
    const Case cases[] = {
        {4, 2, 2, 2, {1, 0}, {2, 1}},  // wide source: columns 1..2 kept
        {2, 5, 2, 2, {0, 1}, {1, 2}},  // tall source: rows 1..2 kept ((5 - 2) / 2 = 1)
        {2, 2, 4, 4, {0, 0}, {1, 1}},  // same aspect, doubled
        {6, 4, 3, 2, {1, 1}, {5, 3}},  // same aspect, halved: the pixels under the centres
        {5, 5, 4, 1, {0, 2}, {4, 2}},  // crop to one row (5 / 4 = 1.25 -> 1)
        {10, 2, 1, 4, {4, 0}, {4, 1}}, // crop to (int)(0.25 * 2) = 0 -> one column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.srcW) + "x" + std::to_string(c.srcH) + " -> " +
                     std::to_string(c.newW) + "x" + std::to_string(c.newH));
        auto out = Extensions::MyResize(*Gradient(c.srcW, c.srcH), c.newW, c.newH);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->width(), c.newW);
        EXPECT_EQ(out->height(), c.newH);
        EXPECT_TRUE(out->readable);
        EXPECT_EQ(Origin(*out, 0, 0), c.first);
        EXPECT_EQ(Origin(*out, c.newW - 1, c.newH - 1), c.last);
    }
    // Doubling repeats each pixel, with no smoothing between them.
    auto doubled = Extensions::MyResize(*Gradient(2, 2), 4, 4);
    EXPECT_EQ(Origin(*doubled, 1, 1), std::make_pair(0, 0));
    EXPECT_EQ(Origin(*doubled, 2, 1), std::make_pair(1, 0));
}

TEST(MyResize, RefusesUnreadableOrEmptySourcesAndSizesBelowOne) {
    TestWorld w;
    auto source = Gradient(4, 4);
    EXPECT_FALSE(Extensions::MyResize(*source, 0, 4));
    EXPECT_FALSE(Extensions::MyResize(*source, 4, -1));
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "is not positive"));
    EXPECT_FALSE(Extensions::MyResize(Texture(0, 3), 2, 2));
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "empty"));
    source->readable = false;
    EXPECT_FALSE(Extensions::MyResize(*source, 2, 2));
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "not readable"));
}

} // namespace
