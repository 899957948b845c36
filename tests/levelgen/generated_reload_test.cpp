// A generated level open in a development build reloads when the generator's
// data is saved, and a broken save leaves it as it was.
#include "levelgen/GeneratedLevels.h"
#include "levelgen/LevelGenerator.h"
#include "support/GeneratedAssets.h"
#include "support/TestWorld.h"
#include "tools/LevelReload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Rewrites the curve file under a running world and counts how often the reloader asks for a
// restart. The test opens generated level 13 from a scratch asset folder, saves a curve with a
// value of the wrong type, then a sound one. Order matters, because the count runs on from 0
// through both saves.
constexpr int kEvery = 5;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the file and moves its stamp on, as a save in an editor would.
void Save(const std::string& path, const std::string& text) {
    // The old stamp is read before the write and the new one set a second past it, so two quick
    // saves still differ where the file system keeps coarse times.
    const auto before = fs::last_write_time(path);
    std::ofstream(path) << text;
    fs::last_write_time(path, before + std::chrono::seconds(1));
}

TEST(GeneratedLevelReload, SavedCurveReloadsTheLevelABrokenOneDoesNot) {
    const GeneratedAssets scratch({{.level = 13, .hash = "0000000000000000"}});
    const std::string assets = scratch.assets();
    {
        TestWorld w(1, 1.0 / 60, assets);
        std::string error;
        ASSERT_TRUE(LoadGameProject(w.world(), error)) << error;
        const std::string level = GeneratedLevelPath(13);
        ASSERT_NE(w->scenes().LoadSceneNow(level, &error), nullptr) << error;
        int restarts = 0;
        w->AddSystem(std::make_unique<LevelReloader>(kEvery, [&] { ++restarts; }));
        w.Step(2 * kEvery);
        EXPECT_EQ(restarts, 0);

        const std::string curve = assets + "/" + kCurveFile;
        const std::string text = Read(curve);
        // Replaces the text from the key up to its comma, so the JSON stays well formed and the
        // fault is a string where a number belongs.
        Save(curve, text.substr(0, text.find("\"tooth\"")) + "\"tooth\": \"five\"" +
                        text.substr(text.find(",", text.find("\"tooth\""))));
        w.Step(2 * kEvery);
        EXPECT_EQ(restarts, 0) << "a broken curve does not reload";
        EXPECT_TRUE(w.LogContains(LogLevel::Error, "levelgen/curve.json: /tooth"));

        // Built from the text read at the start, so this save also takes the broken tooth out
        // again.
        const size_t crowd = text.find("\"crowd\": ");
        Save(curve, text.substr(0, crowd) + "\"crowd\": 30" + text.substr(text.find(",", crowd)));
        w.Step(2 * kEvery);
        EXPECT_EQ(restarts, 1) << "the level is made afresh from the saved curve";
    }
}

} // namespace
