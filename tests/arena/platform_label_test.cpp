/*
 * Checks the number a platform shows for what is left on its holder. Children are detached one at
 * a time with a frame after each, and the label, its visibility and the cluster's total must
 * agree.
 */
#include "arena/JourneyWorld.h"

#include <gtest/gtest.h>

using journey::ClusterSpec;
using journey::JourneyWorld;
using journey::Level;
using journey::PlatformSpec;

// The label follows the holder's count, and on the frame the holder empties the
// 0 is written and the label hidden together, so a 0 is never shown.
TEST(Platform, TheLabelCountsDownAndNeverShowsZero) {
    Level level;
    level.clusters = {ClusterSpec{"C1", {PlatformSpec{"P1", 3}}}};
    level.shootPoints = {"start", "P1/Point"};
    JourneyWorld j(level);
    Platform* platform = j.Find("Platforms/C1/P1")->GetBehaviour<Platform>();
    SceneObject* label = j.Find("Platforms/C1/P1/Label");
    SceneObject* holder = j.Holder("C1", "P1");
    j.tw.Step();
    EXPECT_TRUE(platform->clusterExists);
    EXPECT_EQ(platform->cluster.get(), j.Find("Platforms/C1"));

    for (int left = 3; left >= 0; --left) {
        // The first round detaches nothing and so checks the starting count of 3; later rounds
        // take child 0, as the remaining ones move up.
        if (left < 3) holder->GetChild(0)->SetParent(nullptr);
        j.tw.Step();
        const std::string text = platform->enemyNumberText->text;
        EXPECT_EQ(text, std::to_string(left));
        EXPECT_EQ(label->activeSelf(), left > 0) << "with " << left << " left";
        EXPECT_FALSE(label->activeSelf() && text == "0");
        // P1 is the cluster's one platform, so both counts must be equal.
        EXPECT_EQ(j.Cluster("C1")->enemiesLeft, left) << "the platform recounts its cluster";
    }
    EXPECT_TRUE(platform->platformCheck);

    // Refilling the holder after platformCheck is set must not bring the label back.
    j.tw->CreateObject("Late Arrival")->SetParent(holder);
    j.tw.Step(3);
    EXPECT_FALSE(label->activeSelf()) << "hidden for the rest of the level";
}

TEST(Platform, APlatformOutsideAnyClusterOnlyCounts) {
    Level level;
    level.clusters = {ClusterSpec{"C1", {PlatformSpec{"P1", 1}}}};
    level.shootPoints = {"start", "P1/Point"};
    level.moreObjects = journey::PlatformJson(PlatformSpec{"Lone", 2}) + ",";
    JourneyWorld j(level);
    j.tw.Step();
    Platform* lone = j.Find("Lone")->GetBehaviour<Platform>();
    EXPECT_FALSE(lone->clusterExists);
    EXPECT_EQ(lone->enemyNumberText->text, "2");
}
