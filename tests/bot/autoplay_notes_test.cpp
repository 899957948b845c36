// The bot in this process, set up as `volley --headless --autoplay` sets it
// up: what it notes of a level's objects goes with the level.
#include "BotRun.h"
#include "app/Engine.h"
#include "bot/Autoplay.h"
#include "bot/Recording.h"
#include "flow/GameC.h"
#include "flow/StartingLevel.h"
#include "flow/TesterTools.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/data/Json.h"
#include "platform/data/ProjectFile.h"
#include "support/TestWorld.h"

namespace {

// The bot on levels 1 to `last`, in a world set up as the game's.
struct BotWorld {
    bot::TempDir dir;
    TestWorld test;
    World& world = test.world();
    // Not kept: the run records nothing.
    InputRecorder& recorder = world.AddSystem(std::make_unique<InputRecorder>(false));
    Autoplay* bot = nullptr;

    explicit BotWorld(int last) {
        AutoplaySettings settings;
        settings.firstLevel = 1;
        settings.lastLevel = last;
        bot = &world.AddSystem(std::make_unique<Autoplay>(settings, recorder));
        std::string error;
        JsonDocument project;
        EXPECT_TRUE(LoadProject(world, "project.json", error, &project)) << error;
        Options options;
        options.headless = true;
        options.autoplay = true;
        options.qa = true;
        options.level = 1;
        options.dataDir = dir / "data";
        EXPECT_TRUE(InstallSystems(world, options, project.root(), error)) << error;
        TesterTools::SetRequested(true);
        EXPECT_NE(test.LoadFile(world.scenes().ScenePathAt(0)), nullptr);
        SetStartLevel(1);
    }
};

TEST(AutoplayNotes, ALevelsNotesGoWhenTheNextLevelLoads) {
    BotWorld run(3);
    TestWorld& test = run.test;
    Autoplay& bot = *run.bot;
    InputRecorder& recorder = run.recorder;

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

// A shot counts when the arrow leaves the bow, which sounds its release; a
// release while the player moves on to the next platforms fires nothing.
TEST(AutoplayNotes, TheReportCountsTheArrowsThatLeftTheBow) {
    BotWorld run(2);
    Audio* audio = run.world.GetSystem<Audio>();
    ASSERT_NE(audio, nullptr);
    std::vector<int> released(1, 0);
    size_t heard = 0, levelsEnded = 0;
    for (int frame = 0; frame < 60 * 60 * 5 && !run.bot->finished(); ++frame) {
        run.test.Step();
        const std::vector<SoundEffect>& played = audio->played();
        for (; heard < played.size(); ++heard)
            released.back() += played[heard] == SoundEffect::Release;
        // The bot notes a level's end in the frame it ends.
        if (run.bot->results().size() > levelsEnded) {
            ++levelsEnded;
            released.push_back(0);
        }
    }
    ASSERT_EQ(run.bot->results().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GT(run.bot->results()[i].shots, 0);
        EXPECT_EQ(run.bot->results()[i].shots, released[i]) << "level " << i + 1;
    }
}

} // namespace
