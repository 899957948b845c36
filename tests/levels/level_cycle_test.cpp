// The shipped level cycle: with the main scene's level offset and the project's
// level count, the tutorial (scene 1) plays once, and after the last level the
// game goes round scenes 2 to N again and again.
#include "flow/FlowWorld.h"

#include "flow/GameC.h"
#include "flow/LevelsController.h"
#include "kit/SLS.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

nlohmann::json ReadAsset(const std::string& path) {
    std::ifstream in(std::string(VOLLEY_ASSETS_DIR) + "/" + path);
    return nlohmann::json::parse(in);
}

int ShippedLevelOffset() {
    const nlohmann::json main = ReadAsset("scenes/main.json");
    for (const auto& object : main.at("objects"))
        for (const auto& b : object.value("behaviours", nlohmann::json::array()))
            if (b.value("type", "") == "LevelsController") return b.value("levelOffset", 0);
    ADD_FAILURE() << "no LevelsController in the main scene";
    return 0;
}

class ShippedLevelCycle : public FlowTest {};

TEST_F(ShippedLevelCycle, TutorialOnceThenRoundsFromLevelTwo) {
    const int count = static_cast<int>(ReadAsset("project.json").at("scenes").size()) - 1;
    ASSERT_GE(count, 12);
    Start(1);
    LevelsController* levels = LevelsController::Instance();
    ASSERT_NE(levels, nullptr);
    levels->levelOffset = ShippedLevelOffset();
    auto* provider = dynamic_cast<FakeLevelProvider*>(levels->levelProvider());
    ASSERT_NE(provider, nullptr);
    provider->levelsCount = count;
    world->Step(2); // the start-up loads level 1
    GameC* game = GameC::Instance();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 3 * count; ++i)
        game->NextLevel();

    std::vector<int> expected;
    for (int s = 1; s <= count; ++s)
        expected.push_back(s);
    while (expected.size() < provider->loads.size())
        for (int s = 2; s <= count && expected.size() < provider->loads.size(); ++s)
            expected.push_back(s);
    EXPECT_EQ(provider->loads, expected);
}

} // namespace
