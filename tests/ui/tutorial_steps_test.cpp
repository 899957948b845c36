#include "archery/ArrowManager.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "arena/ScoreManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"
#include "ui/MenuUI.h"
#include "ui/TutorialClusterController.h"
#include "ui/TutorialUI.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The main screen: the menu pointing at the game's tutorial overlay.
const char* kMainScene = R"({"objects": [
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "overlay", "template": "templates/ui/tutorial_overlay.json"}]},
  {"name": "Menu", "behaviours": [{"type": "MenuUI", "tutorialPanel": {"ref": "overlay"}}]}
]})";

// A cluster of one platform with `enemies` enemies on it; `controller` adds a
// tutorial cluster controller beside the cluster.
std::string Cluster(const std::string& name, int enemies, bool controller) {
    std::string holder;
    for (int i = 0; i < enemies; ++i)
        holder += std::string(i ? ", " : "") + R"({"name": "Enemy )" + std::to_string(i) + R"("})";
    return R"({"name": ")" + name + R"(", "behaviours": [
        {"type": "PlatformCluster", "platforms": [{"ref": ")" +
           name + R"(p"}]})" + (controller ? R"(, {"type": "TutorialClusterController"})" : "") +
           R"(],
      "children": [{"id": ")" +
           name + R"(p", "name": "Platform", "behaviours": [
          {"type": "Platform", "enemyHolder": {"ref": ")" +
           name + R"(p/Holder"}}],
        "children": [{"name": "Holder", "children": [)" +
           holder + R"(]}]}]})";
}

// A tutorial level: the tutorial, the arrow supply with 12 arrows, the score
// manager and the platforms with the clusters given.
std::string Level(const std::string& clusters) {
    return R"({"objects": [
      {"name": "Tutorial", "behaviours": [{"type": "TutorialUI"}]},
      {"name": "Arrows", "behaviours": [{"type": "ArrowManager", "arrowsAmount": 12,
        "arrowHolderObject": {"ref": "holder"}}]},
      {"id": "holder", "name": "Holder", "behaviours": [{"type": "ArrowHolder"}]},
      {"name": "Score", "behaviours": [{"type": "ScoreManager"}]},
      {"name": "Platforms", "behaviours": [{"type": "PlatformManager"}], "children": [)" +
           clusters + "]}]}";
}

// Frames of 0.02 s, one physics step each, so the step a cluster acts in is
// the frame it acts in.
class TutorialStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* main = w.LoadJson(kMainScene, "main.json");
        ASSERT_NE(main, nullptr);
        overlay = main->GetRootObjects()[0]->GetChild(0);
        menu = main->GetRootObjects()[1];
        w.Step();
    }
    void LoadLevel(const std::string& clusters) {
        level = w.LoadJson(Level(clusters), "tutorial.json");
        ASSERT_NE(level, nullptr);
        platforms = level->GetRootObjects()[4];
    }
    // Kills the enemies of a cluster: they are gone at the end of the frame.
    void Clear(const char* cluster) {
        SceneObject* holder = platforms->Find(std::string(cluster) + "/Platform/Holder");
        for (int i = 0; i < holder->childCount(); ++i)
            Destroy(*holder->GetChild(i));
    }
    // "aim", "booster", "finish" or "" for the panel on (several joined by "+"),
    // "off" when the overlay is off.
    std::string Shown() const {
        if (!overlay->activeSelf()) return "off";
        std::string s;
        const char* names[] = {"aim", "booster", "finish"};
        for (int i = 0; i < 3; ++i)
            if (overlay->GetChild(i)->activeSelf())
                s += (s.empty() ? "" : "+") + std::string(names[i]);
        return s;
    }
    int Step() const { return TutorialUI::instance ? TutorialUI::instance->taskStep() : -1; }

    TestWorld w{1, 0.02};
    SceneObject* overlay = nullptr;
    SceneObject* menu = nullptr;
    Scene* level = nullptr;
    SceneObject* platforms = nullptr;
};

TEST_F(TutorialStepsTest, TheOverlayIsOffInTheMainScreenUntilATutorialLevelStarts) {
    EXPECT_EQ(Shown(), "off");
    LoadLevel(Cluster("A", 2, true));
    w.Step();
    EXPECT_EQ(Shown(), "aim");
    EXPECT_EQ(Step(), 1);
}

// Two controllers give the three panels, in the order their clusters are
// cleared; a cluster without a controller changes nothing.
TEST_F(TutorialStepsTest, ClearedClustersStepThroughThePanelsInTheOrderTheyAreCleared) {
    LoadLevel(Cluster("A", 2, true) + "," + Cluster("B", 1, true) + "," + Cluster("C", 1, false));
    w.Step(20);
    EXPECT_EQ(Shown(), "aim");

    // The later cluster first: its enemy goes at the end of this frame, the
    // platform recounts in the next frame's update, and the physics step of
    // the frame after advances the tutorial.
    Clear("B");
    w.Step();
    EXPECT_EQ(Shown(), "aim");
    w.Step();
    EXPECT_EQ(Shown(), "aim");
    w.Step();
    EXPECT_EQ(Shown(), "booster");
    EXPECT_EQ(Step(), 2);

    Clear("C");
    w.Step(10);
    EXPECT_EQ(Shown(), "booster") << "no controller on C";
    EXPECT_EQ(Step(), 2);

    Clear("A");
    w.Step(3);
    EXPECT_EQ(Shown(), "finish");
    EXPECT_EQ(Step(), 3);
    w.Step(50);
    EXPECT_EQ(Step(), 3) << "each controller advances once";
}

TEST_F(TutorialStepsTest, AClusterEmptyFromTheStartAdvancesAfterAFifthOfASecond) {
    LoadLevel(Cluster("A", 0, true));
    for (int f = 1; f <= 10; ++f) {
        w.Step();
        EXPECT_EQ(Shown(), "aim") << "frame " << f;
    }
    // Armed in frame 10, at 0.2 s, after that frame's physics step; it acts
    // in the next one.
    w.Step();
    EXPECT_EQ(Shown(), "booster");
}

TEST_F(TutorialStepsTest, AThirdControllerRaisesTheStepWithoutChangingThePanels) {
    LoadLevel(Cluster("A", 1, true) + "," + Cluster("B", 1, true) + "," + Cluster("C", 1, true));
    w.Step(20);
    for (const char* c : {"A", "B"}) {
        Clear(c);
        w.Step(3);
    }
    EXPECT_EQ(Shown(), "finish");
    Clear("C");
    w.Step(3);
    EXPECT_EQ(Shown(), "finish");
    EXPECT_EQ(Step(), 4);
}

// At the finish the supply holds five arrows, whatever it held, once; the
// panels go only once the level is over, a frame later at the soonest.
TEST_F(TutorialStepsTest, FiveArrowsAtTheFinishOnceAndThePanelsGoWhenTheLevelIsOver) {
    for (int left : {12, 1}) {
        SCOPED_TRACE(left);
        LoadLevel(Cluster("A", 1, true) + "," + Cluster("B", 1, true));
        w.Step(20);
        for (const char* c : {"A", "B"}) {
            Clear(c);
            w.Step(3);
        }
        ASSERT_EQ(Shown(), "finish");
        ArrowManager::instance->arrowsAmount = left;
        // The level ended before the finish: the panel stays.
        ScoreManager::instance->gameOver = true;
        w.Step(5);
        EXPECT_EQ(Shown(), "finish");
        EXPECT_EQ(ArrowManager::instance->arrowsAmount, left);

        PlatformManager::instance->isFinish = true;
        w.Step();
        EXPECT_EQ(ArrowManager::instance->arrowsAmount, 5);
        EXPECT_TRUE(TutorialUI::instance->changeArrows);
        EXPECT_EQ(Shown(), "finish") << "nothing else in the frame the arrows come";
        ArrowManager::instance->arrowsAmount = 4; // one shot
        w.Step();
        EXPECT_EQ(Shown(), "") << "the overlay stays, its panels go";
        EXPECT_EQ(ArrowManager::instance->arrowsAmount, 4) << "granted once";
        ScoreManager::instance->gameOver = false;
        w.Step(10);
        EXPECT_EQ(Shown(), "");

        w->scenes().UnloadSceneAsync(level);
        w.Step();
        EXPECT_EQ(Shown(), "off") << "the level went, and the overlay with it";
    }
}

TEST_F(TutorialStepsTest, ARestartMidTutorialHidesTheOverlayAndStartsAgainAtTheAimPanel) {
    LoadLevel(Cluster("A", 1, true) + "," + Cluster("B", 1, true));
    w.Step(20);
    Clear("A");
    w.Step(3);
    EXPECT_EQ(Shown(), "booster");
    Ref<TutorialUI> first = TutorialUI::instance;

    w->scenes().UnloadSceneAsync(level);
    w.Step();
    EXPECT_EQ(Shown(), "off");
    EXPECT_FALSE(TutorialUI::instance);

    LoadLevel(Cluster("A", 1, true) + "," + Cluster("B", 1, true));
    // A fresh behaviour (the old one is gone even if the new one took its memory).
    EXPECT_TRUE(TutorialUI::instance);
    EXPECT_FALSE(first);
    EXPECT_EQ(Step(), 1);
    w.Step();
    EXPECT_EQ(Shown(), "aim");
}

TEST_F(TutorialStepsTest, WithoutTheMainScreenOrTheLevelManagersNothingBreaks) {
    Destroy(*menu);
    w.Step();
    Scene* s = w.LoadJson(R"({"objects": [
      {"name": "Tutorial", "behaviours": [{"type": "TutorialUI"}]},
      {"name": "Cluster", "behaviours": [{"type": "PlatformCluster"},
        {"type": "TutorialClusterController"}]}]})");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(w.LogContains(LogLevel::Warning, "no tutorial overlay"));
    w.Step(30);
    ASSERT_TRUE(TutorialUI::instance);
    EXPECT_EQ(TutorialUI::instance->taskStep(), 2) << "the empty cluster still counts";
    EXPECT_FALSE(TutorialUI::instance->tutorial);
}

TEST_F(TutorialStepsTest, AControllerWithoutAClusterOrATutorialDoesNothing) {
    Scene* s = w.LoadJson(R"({"objects": [
      {"name": "Lonely", "behaviours": [{"type": "TutorialClusterController"}]},
      {"name": "Cluster", "behaviours": [{"type": "PlatformCluster"},
        {"type": "TutorialClusterController"}]}]})");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(w.LogContains(LogLevel::Warning, "has no PlatformCluster"));
    w.Step(30);
    auto* c = s->GetRootObjects()[1]->GetBehaviour<TutorialClusterController>();
    EXPECT_TRUE(c->addStep) << "still waiting for a tutorial";
    EXPECT_EQ(Shown(), "off");
}

} // namespace
