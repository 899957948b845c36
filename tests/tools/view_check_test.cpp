// The view check: what it counts as covered or cut, that it finds a count
// badge pushed under the HUD in a real level, and that it checks the sandboxes.
#include "tools/VisibilityCheck.h"

#include "GameTypes.h"

#include "arena/Platform.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "platform/EngineTypes.h"
#include "platform/render/Render.h"
#include "support/HostileAssets.h"
#include "support/LevelCheckRun.h"
#include "ui/GameMainScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

bool Mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const std::string& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(ViewCheck, CountsCoversAndCutGatesButNotTouchingEdges) {
    const UiRect safe{0, 60, 720, 1140};
    const std::vector<ViewItem> covers = {{"HUD/Coins", {148, 1068, 200, 76}}};
    struct Case {
        const char* name;
        InPlayView view;
        std::vector<std::string> expected; // words each expected line holds
    } cases[] = {
        {"clear", {{{"gate", {200, 500, 300, 300}}}, {{"badge", {300, 900, 100, 100}}}, {}}, {}},
        {"a badge under a pill",
         {{}, {{"badge", {300, 1000, 100, 100}}}, {}},
         {"'badge' [300..400 x 1000..1100] is under 'HUD/Coins'"}},
        {"touching by two pixels", {{}, {{"badge", {300, 970, 100, 100}}}, {}}, {}},
        {"a gate cut by the right edge",
         {{{"gate", {500, 500, 240, 300}}}, {}, {}},
         {"the gate 'gate' [500..740 x 500..800] is cut by the edge"}},
        {"a gate in the home bar's strip", {{{"gate", {200, 20, 300, 300}}}, {}, {}}, {"cut"}},
        {"a gate under a pill",
         {{{"gate", {200, 1000, 300, 100}}}, {}, {}},
         {"the gate 'gate' [200..500 x 1000..1100] is under 'HUD/Coins'"}},
        {"behind the camera", {{}, {}, {"enemy"}}, {"'enemy' is behind the camera"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = ViewProblems(c.view, covers, safe);
        ASSERT_EQ(lines.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.expected[i]), std::string::npos)
                << c.name << ": " << lines[i];
    }
}

// Level 1 as shipped passes; with its first platform's count badge lifted
// four units the badge goes under the HUD, and put back it passes again.
TEST(ViewCheck, FindsALiftedBadgeUnderTheHudInALevel) {
    TestWorld tw(1, 1.0 / 30);
    GameMainScene main;
    main.Open(tw, kPhone);
    ASSERT_TRUE(main.StartLevel(1));
    tw.StepSeconds(2);
    EXPECT_EQ(CheckViewNow(tw.world()), std::vector<std::string>{});

    SceneObject* badge = PlatformManager::instance->allPlatforms.at(0)->object().Find("Count");
    ASSERT_NE(badge, nullptr);
    badge->SetLocalPosition(badge->localPosition() + Vector3(0, 4, 0));
    tw.Step();
    EXPECT_TRUE(Mentions(CheckViewNow(tw.world()), "Platform/Count", "is under 'Safe Area/HUD"));
    badge->SetLocalPosition(badge->localPosition() - Vector3(0, 4, 0));
    tw.Step();
    EXPECT_EQ(CheckViewNow(tw.world()), std::vector<std::string>{});
}

// Every sandbox passes as shipped; the journey sandbox's second x3 gate moved
// two units right is cut by the screen's edge from the second shooting point.
TEST(ViewCheck, ChecksTheSandboxesAndFindsAGateMovedToTheEdge) {
    RegisterEngineTypes();
    RegisterGameTypes();
    const std::vector<std::string> sandboxes = SandboxScenes();
    EXPECT_EQ(sandboxes, (std::vector<std::string>{
                             "scenes/archery_sandbox.json", "scenes/boss_sandbox.json",
                             "scenes/enemies_sandbox.json", "scenes/journey_sandbox.json",
                             "scenes/tutorial_sandbox.json"}));
    for (const std::string& scene : sandboxes)
        EXPECT_EQ(CheckSceneView(scene), std::vector<std::string>{}) << scene;

    HostileAssets copy({});
    ASSERT_TRUE(copy.ok());
    const std::string file = copy.assets() + "/scenes/journey_sandbox.json";
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(file) << ReplacedIn(text, "[0.4, 5, 36.5]", "[2.4, 5, 36.5]");
    const std::vector<std::string> problems =
        CheckSceneView("scenes/journey_sandbox.json", copy.assets());
    EXPECT_TRUE(Mentions(problems,
                         "shooting point 2, 720x1280: the gate 'Cluster 2/Gates/Multipliers/x3'",
                         "is cut by the edge of the view"))
        << ::testing::PrintToString(problems);
}
