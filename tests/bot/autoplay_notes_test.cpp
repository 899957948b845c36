// The bot in this process, set up as `volley --headless --autoplay` sets it
// up: what it notes of a level's objects goes with the level.
#include "BotRun.h"
#include "app/Engine.h"
#include "bot/Autoplay.h"
#include "bot/Recording.h"
#include "flow/GameC.h"
#include "flow/StartingLevel.h"
#include "flow/TesterTools.h"
#include "platform/core/Scene.h"
#include "platform/data/Json.h"
#include "platform/data/ProjectFile.h"
#include "support/TestWorld.h"

namespace {

TEST(AutoplayNotes, ALevelsNotesGoWhenTheNextLevelLoads) {
    bot::TempDir dir;
    TestWorld test;
    World& world = test.world();
    // Not kept: the run records nothing.
    InputRecorder& recorder = world.AddSystem(std::make_unique<InputRecorder>(false));
    AutoplaySettings settings;
    settings.firstLevel = 1;
    settings.lastLevel = 3;
    Autoplay& bot = world.AddSystem(std::make_unique<Autoplay>(settings, recorder));

    std::string error;
    JsonDocument project;
    ASSERT_TRUE(LoadProject(world, "project.json", error, &project)) << error;
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.qa = true;
    options.level = 1;
    options.dataDir = dir / "data";
    ASSERT_TRUE(InstallSystems(world, options, project.root(), error)) << error;
    TesterTools::SetRequested(true);
    ASSERT_NE(test.LoadFile(world.scenes().ScenePathAt(0)), nullptr);
    SetStartLevel(1);

    // The notes the bot held while each level ran (the most) and as the next
    // level loaded (the bot's own handler has run by then: it came first).
    std::vector<size_t> most(1, 0), atLoad;
    bool listening = false;
    for (int frame = 0; frame < 60 * 60 * 10 && !bot.finished(); ++frame) {
        test.Step();
        if (!listening)
            if (GameC* game = GameC::Instance()) {
                game->OnLevelLoaded.Add([&](int) {
                    atLoad.push_back(bot.notedObjects());
                    most.push_back(0);
                });
                listening = true;
            }
        most.back() = std::max(most.back(), bot.notedObjects());
    }
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.results().size(), 3u);
    ASSERT_GE(atLoad.size(), 3u);
    EXPECT_EQ(recorder.eventCount(), 0u);
    for (size_t level = 1; level < atLoad.size(); ++level) {
        EXPECT_GT(most[level], 0u) << "level " << level << " noted nothing";
        EXPECT_EQ(atLoad[level], 0u) << "level " << level + 1 << " started with " << atLoad[level]
                                     << " notes of level " << level;
    }
}

} // namespace
