/*
 * Builds a level of some number of clusters beside a strip with three cluster markers and a finish
 * marker, then empties clusters and reads the strip as a short string. Open() holds the player at
 * the first cluster; setting enemiesLeft to 0 lets a cluster send the player on, one cluster a
 * frame and in order. The strip follows that progress, not the order in which clusters are
 * emptied.
 */
#include "ScreensWorld.h"

#include "arena/PlatformCluster.h"
#include "platform/ui/Ui.h"
#include "ui/LevelProgressUI.h"

namespace {

// A strip of three cluster markers and a finish marker, and a level of
// `clusters` platform clusters.
std::string Scene(int clusters) {
    std::string level =
        R"({"id": "pm", "name": "Platforms", "behaviours": [{"type": "PlatformManager"}], "children": [)";
    for (int i = 1; i <= clusters; ++i)
        level += std::string(i > 1 ? "," : "") + R"({"name": "C)" + std::to_string(i) +
                 R"(", "behaviours": [{"type": "PlatformCluster"}]})";
    level += "]},";
    std::string stages, markers;
    // Stages and markers are built in one loop, so each stage refers to the marker of the same
    // name and both lists keep the order of the strip. The finish has the same sprite in progress
    // and done.
    for (const char* m : {"S1", "S2", "S3", "F"}) {
        const bool finish = std::string(m) == "F";
        stages += std::string(stages.empty() ? "" : ",") + R"({"image": {"ref": "strip/)" + m +
                  R"(", "component": "Image"}, "inactiveSprite": ")" +
                  (finish ? "StarOutline" : "Ring") + R"(", "inProgressSprite": ")" +
                  (finish ? "Star" : "Circle") + R"(", "doneSprite": ")" +
                  (finish ? "Star" : "Icon/Check") + R"("})";
        markers +=
            std::string(markers.empty() ? "" : ",") + R"({"name": ")" + m +
            R"(", "behaviours": [{"type": "RectTransform", "sizeDelta": [16, 16]}, {"type": "Image"}]})";
    }
    return level +
           R"({"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"id": "strip", "name": "Strip", "behaviours": [{"type": "RectTransform"},
        {"type": "StageProgress", "stages": [)" +
           stages + R"(]},
        {"type": "LevelProgressUI", "strip": {"ref": "strip", "component": "StageProgress"}, "spacing": 30}],
       "children": [)" +
           markers + "]}]}";
}

class LevelProgressTest : public ScreensTest {
protected:
    // Loads the scene; every cluster holds one enemy until Clear() lets it go.
    void Open(int clusters) {
        // An empty cluster lets the player pass, so every cluster gets its enemy before the load
        // is completed.
        StartScene(Scene(clusters));
        world->Step();
        for (int i = 1; i <= clusters; ++i)
            Cluster(i).enemiesLeft = 1;
        world->Step();
        FinishLoad();
        world->Step();
    }
    PlatformCluster& Cluster(int i) {
        return *Get<PlatformCluster>("Platforms/C" + std::to_string(i));
    }
    // The markers as letters: - off, o ahead, * in progress, v done; the finish
    // as - off, s ahead, S in progress or done.
    std::string Strip() {
        // Whether the marker is active is tested first, since a marker that is off may still carry
        // a sprite. An unknown sprite gives '?', which matches no expected string.
        std::string s;
        for (const char* m : {"S1", "S2", "S3", "F"}) {
            SceneObject* o = Find(std::string("Canvas/Strip/") + m);
            const std::string sprite = o->GetBehaviour<Image>()->sprite;
            s += !o->activeSelf()          ? '-'
                 : sprite == "Ring"        ? 'o'
                 : sprite == "Circle"      ? '*'
                 : sprite == "Icon/Check"  ? 'v'
                 : sprite == "StarOutline" ? 's'
                 : sprite == "Star"        ? 'S'
                                           : '?';
        }
        return s;
    }
    float X(const char* m) {
        return Get<RectTransform>(std::string("Canvas/Strip/") + m)->anchoredPosition.x;
    }
};

TEST_F(LevelProgressTest, EachClusterThatSendsThePlayerOnIsDoneInOrderAndAWinEndsTheFinish) {
    Open(2);
    EXPECT_EQ(Strip(), "*o-s") << "two clusters and the finish; the third marker is off";
    // Three markers are showing, 30 apart and centred on 0, which gives -30, 0 and 30. The finish
    // takes the third place because S3 is off.
    EXPECT_FLOAT_EQ(X("S1"), -30);
    EXPECT_FLOAT_EQ(X("S2"), 0);
    EXPECT_FLOAT_EQ(X("F"), 30) << "centred: the finish right after the last cluster";

    // Three frames pass with the second cluster empty, and neither marker may change while the
    // first still has its enemy.
    Cluster(2).enemiesLeft = 0; // cleared out of order: the first still holds the player
    world->Step(3);
    EXPECT_EQ(Strip(), "*o-s");
    Cluster(1).enemiesLeft = 0;
    world->Step(); // the first sends the player on,
    world->Step(); // and the second right after it
    EXPECT_EQ(Strip(), "vv-S") << "both done, the finish in progress";
    GameC::Instance()->LevelEnd(true);
    EXPECT_EQ(Strip(), "vv-S");
    // The scene gave the strip four stages; two clusters and the finish leave three.
    EXPECT_EQ(Get<Kestrel::UI::StageProgress>("Canvas/Strip")->stages.size(), 3u);
}

TEST_F(LevelProgressTest, AClusterDoneShowsInTheFrameItSendsThePlayerOn) {
    Open(3);
    EXPECT_EQ(Strip(), "*oos");
    Cluster(1).enemiesLeft = 0;
    // A single step, so the cluster's move and the strip's change have to fall in the same frame.
    world->Step();
    ASSERT_TRUE(Cluster(1).playerMoved);
    EXPECT_EQ(Strip(), "v*os");
    world->Step(10);
    EXPECT_EQ(Strip(), "v*os");
}

TEST_F(LevelProgressTest, MoreClustersThanMarkersFillTheStrip) {
    Open(5);
    EXPECT_EQ(Strip(), "*oos") << "the first three clusters and the finish";
    // Clusters go one a frame, so five need five frames and the sixth is to spare. The fourth and
    // fifth have no marker of their own, and the strip is read after they are done too.
    for (int i = 1; i <= 5; ++i)
        Cluster(i).enemiesLeft = 0;
    world->Step(6);
    EXPECT_EQ(Strip(), "vvvS");
}

// With no cluster to count, even the finish marker is off.
TEST_F(LevelProgressTest, ALevelWithoutClustersShowsNoStrip) {
    Open(0);
    EXPECT_EQ(Strip(), "----");
}

} // namespace
