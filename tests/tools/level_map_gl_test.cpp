/*
 * Has the game binary draw a level's map to a file, then loads the same level in a test world and
 * looks in the picture for what should be there. FrameLevel gives the view that turns world
 * positions into pixels, so the checks hold no fixed coordinates and survive a redesign of the
 * level. Colours are compared with a tolerance, and within a small square around each expected
 * pixel.
 */
#include "support/TestWorld.h"
#include "tools/LevelMap.h"
#include "tools/SceneQuery.h"

#include "archery/ArrowGate.h"
#include "arena/Platform.h"
#include "arena/PlayerMove.h"
#include "platform/data/ProjectFile.h"

#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

// A decoded picture: four bytes to a pixel, rows from the top without padding.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The position is not
    // checked here; Near tests the bounds before it calls this.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }

    // Whether any pixel within `radius` of (x, y) passes `test`.
    template <class F> bool Near(Vector2 p, int radius, F test) const {
        // Searches a square, not a circle: radius 6 covers 13 x 13 pixels. Pixels off the picture
        // are skipped, so a point far outside gives false.
        for (int y = int(p.y) - radius; y <= int(p.y) + radius; ++y)
            for (int x = int(p.x) - radius; x <= int(p.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && test(At(x, y))) return true;
        return false;
    }
};

// Sums the differences of red, green and blue, from 0 for equal colours to 765 for black against
// white. Alpha is left out.
int Distance(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(LevelMap, ThePictureShowsThePlatformsPathAndGatesWhereTheLevelPutsThem) {
    char dir[] = "/tmp/volley_map_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/map.png";
    ASSERT_EQ(RunGame({"--level-map", "2", file}), 0);

    Picture pic;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which is what the size
    // computed below relies on.
    uint8_t* pixels = stbi_load(file.c_str(), &pic.width, &pic.height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << file;
    pic.rgba.assign(pixels, pixels + size_t(pic.width) * pic.height * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(pic.width, MapView::kWidth);
    ASSERT_EQ(pic.height, MapView::kHeight);

    // The ground: the picture's most common colour.
    std::map<uint32_t, int> counts;
    // Every seventh pixel is enough to find the commonest colour.
    for (int i = 0; i < pic.width * pic.height; i += 7) {
        const uint8_t* p = &pic.rgba[size_t(i) * 4];
        ++counts[p[0] << 16 | p[1] << 8 | p[2]];
    }
    uint32_t ground = 0;
    int best = 0;
    // The map is ordered, so on a tie the lower colour value wins and the result is repeatable.
    for (auto [colour, n] : counts)
        if (n > best) best = n, ground = colour;
    const uint8_t groundRgb[3] = {uint8_t(ground >> 16), uint8_t(ground >> 8), uint8_t(ground)};

    TestWorld w;
    std::string error;
    ASSERT_TRUE(LoadProject(w.world(), "project.json", error)) << error;
    Scene* level = w.LoadFile(w->scenes().ScenePathAt(2));
    ASSERT_NE(level, nullptr);
    // The view is framed from the same stepped scene whose positions are read below, so the two
    // agree.
    w.Step(3);
    const MapView view = FrameLevel(*level);

    const std::vector<Platform*> platforms = AllBehaviours<Platform>(*level);
    ASSERT_FALSE(platforms.empty());
    for (Platform* p : platforms)
        EXPECT_TRUE(pic.Near(view.ToPixel(p->object().position()), 6,
                             [&](const uint8_t* px) { return Distance(px, groundRgb) > 60; }))
            << "no platform drawn at " << p->object().name;

    const uint8_t pink[3] = {0xFF, 0x4F, 0xA3};
    const std::vector<PlayerMove*> movers = AllBehaviours<PlayerMove>(*level);
    ASSERT_EQ(movers.size(), 1u);
    const auto& points = movers[0]->shootPoints;
    // Takes the points in pairs, starting with points 0 and 1, and looks at the middle of each
    // leg, away from whatever marks its ends.
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector3 mid = (points[i - 1]->position() + points[i]->position()) * 0.5f;
        EXPECT_TRUE(pic.Near(view.ToPixel(mid), 5,
                             [&](const uint8_t* px) { return Distance(px, pink) < 90; }))
            << "no travel path between shooting points " << i << " and " << i + 1;
    }

    // Each gate's label stands in the gate's ink to its right.
    const float labelOffset = 4 * 30; // four label heights, in pixels
    const std::vector<ArrowGate*> gates = AllBehaviours<ArrowGate>(*level);
    ASSERT_FALSE(gates.empty());
    for (const ArrowGate* gate : gates) {
        // With the search radius of 30 below, this covers 90 to 150 pixels to the right of the
        // gate.
        const Vector2 at = view.ToPixel(gate->object().position()) + Vector2(labelOffset, 0);
        const Color ink = gate->Ink();
        const uint8_t inkRgb[3] = {uint8_t(ink.r * 255), uint8_t(ink.g * 255),
                                   uint8_t(ink.b * 255)};
        EXPECT_TRUE(pic.Near(at, 30, [&](const uint8_t* px) { return Distance(px, inkRgb) < 90; }))
            << "no label beside the gate " << gate->object().name;
    }
}

// Both command lines are refused with exit status 2: one for a level number beyond the list, the
// other for a missing argument.
TEST(LevelMap, ALevelTheProjectDoesNotListIsRefused) {
    EXPECT_EQ(RunGame({"--level-map", "999", "/tmp/volley_no_map.png"}), 2);
    EXPECT_EQ(RunGame({"--level-map", "2"}), 2); // no picture file
}

} // namespace
