/*
 * Loads small JSON scenes holding a PoolGenerator and checks which pools it has the PoolManager
 * build. The fixture writes the template files to a temporary folder and hands that folder to the
 * world, so the scenes can name them by relative path. Entry names are checked straight after
 * loading, but pools only after a step, because they are filled on the first frame.
 */
#include "kit/PoolGenerator.h"
#include "kit/PoolManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A pool user with the default execution order: takes an instance on its first frame.
class FirstFrameUser : public Behaviour {
public:
    Ref<PoolObject> prefab;
    Ref<PoolObject> got;
    void fields(FieldVisitor& v) override { v("prefab", prefab); }
    // `got` stays empty when the pool is not filled by now, so it records whether the generator
    // came first.
    void OnStart() override {
        got = PoolManager::Instance()->ReuseObject(prefab, {0, 0, 1}, Quaternion::identity());
    }
};

class PoolGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scenes name this type by string, so it is registered before any of them is loaded.
        BehaviourTypes::Register<FirstFrameUser>("FirstFrameUser");
        namespace fs = std::filesystem;
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("volley_poolgen_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates");
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the world reads it.
        std::ofstream(dir / "templates" / "arrow.json")
            << R"({"name": "Arrow", "behaviours": [{"type": "PoolObject"}]})";
        std::ofstream(dir / "templates" / "bolt.json")
            << R"({"name": "Bolt", "behaviours": [{"type": "PoolObject"}]})";
        w = std::make_unique<TestWorld>(1, 1.0 / 60, dir.string());
    }
    void TearDown() override {
        // The world goes first, while the folder it was given still exists.
        w.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<TestWorld> w;
};

TEST_F(PoolGeneratorTest, FillsPoolsOnTheFirstFrameBeforeOtherUsers) {
    // Bow stands before Generator, so starting in scene order would let the user ask too early.
    // Arrow is listed with 5 and again with 10: five copies show that the second entry was
    // ignored, where 10 or 15 would mean it replaced or extended the pool.
    Scene* s = w->LoadJson(R"({"objects": [
        {"name": "Bow", "behaviours": [{"type": "FirstFrameUser", "prefab": "templates/arrow.json"}]},
        {"name": "Pools", "behaviours": [{"type": "PoolManager"}]},
        {"name": "Generator", "behaviours": [{"type": "PoolGenerator", "pools": [
            {"prefab": "templates/arrow.json", "count": 5},
            {"name": "old label", "prefab": "templates/bolt.json", "count": 2},
            {"prefab": "templates/arrow.json", "count": 10}]}]}]})");
    ASSERT_NE(s, nullptr);
    auto* gen = s->GetRootObjects()[2]->GetBehaviour<PoolGenerator>();
    ASSERT_EQ(gen->pools.size(), 3u);
    EXPECT_EQ(gen->pools[1].name, "Bolt") << "a name typed by the designer follows the template";
    SceneObject* pools = s->GetRootObjects()[1];
    EXPECT_EQ(pools->childCount(), 0) << "nothing before the first frame";

    w->Step();
    ASSERT_EQ(pools->childCount(), 2);
    EXPECT_EQ(pools->GetChild(0)->name, "Arrow pool");
    EXPECT_EQ(pools->GetChild(0)->childCount(), 5) << "the second entry of a template adds nothing";
    EXPECT_EQ(pools->GetChild(1)->name, "Bolt pool");
    EXPECT_EQ(pools->GetChild(1)->childCount(), 2);

    auto* user = s->GetRootObjects()[0]->GetBehaviour<FirstFrameUser>();
    ASSERT_TRUE(user->got) << "the generator ran before the user's first frame";
    EXPECT_TRUE(user->got->object().activeSelf());
    EXPECT_NEAR(user->got->object().position().z, 1, 1e-5);
}

TEST_F(PoolGeneratorTest, EveryEntryIsNamedAfterItsTemplateOnCreation) {
    struct Case {
        const char* entry;
        const char* name;
    };
    // The template's name wins over whatever the entry says, even another template's name; an
    // entry with a null prefab ends up with no name, so "forgotten" is dropped too.
    const Case cases[] = {
        {R"({"prefab": "templates/arrow.json"})", "Arrow"},
        {R"({"name": "", "prefab": "templates/bolt.json"})", "Bolt"},
        {R"({"name": "my arrows", "prefab": "templates/arrow.json"})", "Arrow"},
        {R"({"name": "Bolt", "prefab": "templates/arrow.json"})", "Arrow"},
        {R"({"name": "forgotten", "prefab": null})", ""},
        {R"({"prefab": null})", ""},
    };
    std::string entries;
    // `entries` is empty just for the first case, so a comma goes before each later one and none
    // trails, which keeps the array valid JSON.
    for (const Case& c : cases)
        entries += (entries.empty() ? "" : ",") + std::string(c.entry);
    Scene* s = w->LoadJson(R"({"objects": [{"name": "Generator", "behaviours": [
        {"type": "PoolGenerator", "pools": [)" +
                           entries + "]}]}]}");
    ASSERT_NE(s, nullptr);
    auto* gen = s->GetRootObjects()[0]->GetBehaviour<PoolGenerator>();
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(gen->pools.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(gen->pools[i].name, cases[i].name) << cases[i].entry;
}

TEST_F(PoolGeneratorTest, EntryWithoutTemplateIsSkippedWithAWarning) {
    Scene* s = w->LoadJson(R"({"objects": [
        {"name": "Pools", "behaviours": [{"type": "PoolManager"}]},
        {"name": "Generator", "behaviours": [{"type": "PoolGenerator", "pools": [
            {"name": "forgotten", "prefab": null, "count": 4},
            {"prefab": "templates/bolt.json", "count": 1}]}]}]})");
    ASSERT_NE(s, nullptr);
    w->Step();
    // The number in the warning is the entry's index from zero. The entry after it must still get
    // its pool, hence the one holder expected below.
    EXPECT_TRUE(
        w->LogContains(LogLevel::Warning, "PoolGenerator: pool entry 0 has no template; skipped"));
    SceneObject* pools = s->GetRootObjects()[0];
    ASSERT_EQ(pools->childCount(), 1);
    EXPECT_EQ(pools->GetChild(0)->name, "Bolt pool");
}

TEST_F(PoolGeneratorTest, LevelWithoutPoolManagerCreatesNothing) {
    Scene* s = w->LoadJson(R"({"objects": [
        {"name": "Generator", "behaviours": [{"type": "PoolGenerator", "pools": [
            {"prefab": "templates/bolt.json", "count": 3}]}]}]})");
    ASSERT_NE(s, nullptr);
    w->Step();
    EXPECT_TRUE(w->LogContains("PoolManager MonoSingletons is null"));
    // The generator's own object is the one root left, so neither a manager nor a loose pool was
    // made in its place.
    EXPECT_EQ(s->rootCount(), 1);
}

} // namespace
