/*
 * Checks when a cluster of platforms lets the player move on. A cluster sums the children left on
 * its platforms' holders; once it and the clusters before it are empty, it switches its gates off
 * and the player starts to move. The tests build small levels, empty holders in different orders
 * and compare counts, gates and the mover frame by frame.
 */
#include "arena/JourneyWorld.h"

#include <gtest/gtest.h>

using journey::ClusterSpec;
using journey::JourneyWorld;
using journey::Level;
using journey::PlatformSpec;

namespace {

// The arguments are the numbers of enemies the three clusters start with; 0 makes a cluster that
// is empty from the beginning.
Level ThreeClusters(int first, int second, int third) {
    Level level;
    level.clusters = {ClusterSpec{"C1", {PlatformSpec{"P1", first, false, 20}}, true},
                      ClusterSpec{"C2", {PlatformSpec{"P2", second, false, 40}}, true},
                      ClusterSpec{"C3", {PlatformSpec{"P3", third, true, 60}}, true}};
    level.shootPoints = {"start", "P1/Point", "P2/Point", "P3/Point"};
    return level;
}

SceneObject* Gate(JourneyWorld& j, const std::string& cluster) {
    return j.Find("Platforms/" + cluster + "/Gates/Multipliers/Gate");
}

} // namespace

TEST(PlatformCluster, FindsItsPredecessorsInSiblingOrder) {
    JourneyWorld j(ThreeClusters(1, 1, 1));
    j.tw.Step();
    PlatformCluster* c3 = j.Cluster("C3");
    ASSERT_EQ(c3->allPlatformClusters.size(), 2u);
    EXPECT_EQ(c3->allPlatformClusters[0].get(), j.Cluster("C1"));
    EXPECT_EQ(c3->allPlatformClusters[1].get(), j.Cluster("C2"));
    // The index counts from 0, so it equals the number of predecessors: two for C3, none for C1.
    EXPECT_EQ(c3->siblingIndex, 2);
    EXPECT_TRUE(j.Cluster("C1")->allPlatformClusters.empty());
    EXPECT_EQ(c3->platformManager.get(), j.platforms);
}

TEST(PlatformCluster, AClusterThatStartsEmptySendsThePlayerOnInTheSecondFrame) {
    // C2 and C3 keep an enemy, so the move can only come from C1.
    JourneyWorld j(ThreeClusters(0, 1, 1));
    j.tw.Step();
    EXPECT_FALSE(j.mover->isPlayerMoving) << "not in the level's first frame";
    EXPECT_FALSE(j.Cluster("C1")->playerMoved);
    j.tw.Step();
    EXPECT_TRUE(j.mover->isPlayerMoving);
    EXPECT_TRUE(j.Cluster("C1")->playerMoved);
}

TEST(PlatformCluster, ALaterClusterClearedFirstWaitsAndKeepsItsGates) {
    JourneyWorld j(ThreeClusters(1, 2, 1));
    j.tw.Step();
    j.Clear("C2", "P2");
    // Twenty frames show that C2 is held by the enemy left in C1 and not by a short delay.
    j.tw.Step(20);
    EXPECT_EQ(j.Cluster("C2")->enemiesLeft, 0);
    EXPECT_FALSE(j.Cluster("C2")->playerMoved);
    EXPECT_TRUE(Gate(j, "C2")->activeSelf()) << "its gates stay until C1 is cleared";
    EXPECT_FALSE(j.mover->isPlayerMoving);

    j.Clear("C1", "P1");
    j.tw.Step();
    EXPECT_FALSE(Gate(j, "C1")->activeSelf());
    EXPECT_FALSE(Gate(j, "C2")->activeSelf()) << "both go in the frame C1 is cleared";
    EXPECT_TRUE(Gate(j, "C3")->activeSelf());
    EXPECT_TRUE(j.Cluster("C2")->playerMoved);
    EXPECT_FALSE(j.Cluster("C3")->playerMoved);
}

// Every child of a holder counts: a dying enemy or a blood effect still holds the cluster.
TEST(PlatformCluster, AnythingLeftOnAHolderHoldsTheCluster) {
    Level level = ThreeClusters(2, 1, 1);
    level.clusters[0].platforms.push_back(PlatformSpec{"P1b", 1, false, 25});
    JourneyWorld j(level);
    j.tw.Step();
    EXPECT_EQ(j.Cluster("C1")->enemiesLeft, 3) << "the sum over both platforms";
    j.Clear("C1", "P1");
    j.tw.Step();
    EXPECT_EQ(j.Cluster("C1")->enemiesLeft, 1);
    SceneObject* blood = j.tw->CreateObject("Blood");
    // The effect is attached before P1b is cleared, so the sum goes from 1 to 2 and back to 1
    // without touching 0, which would have let the player go.
    blood->SetParent(j.Holder("C1", "P1"));
    j.Clear("C1", "P1b");
    j.tw.Step(10);
    EXPECT_EQ(j.Cluster("C1")->enemiesLeft, 1) << "the blood effect counts";
    EXPECT_FALSE(j.mover->isPlayerMoving);
    j.tw->Destroy(*blood);
    // The effect is still on the holder when the cluster counts in this frame, so the move starts
    // one step later.
    j.tw.Step(); // removed at the end of this frame
    EXPECT_FALSE(j.mover->isPlayerMoving);
    j.tw.Step();
    EXPECT_EQ(j.Cluster("C1")->enemiesLeft, 0);
    EXPECT_TRUE(j.mover->isPlayerMoving);
}

TEST(PlatformCluster, WithoutAManagerAboveItLogsAndHasNoPredecessors) {
    Level level = ThreeClusters(1, 1, 1);
    level.moreObjects = R"({"id": "stray", "name": "Stray Group", "children": [)" +
                        journey::ClusterJson(ClusterSpec{"Lone", {PlatformSpec{"L1", 0}}}) + "]},";
    JourneyWorld j(level);
    j.tw.Step();
    EXPECT_TRUE(j.tw.LogContains(LogLevel::Error, "Platform Manager is null in Stray Group"));
    // A second step is needed because an empty cluster does not act in the first frame.
    j.tw.Step();
    PlatformCluster* lone = j.Find("Stray Group/Lone")->GetBehaviour<PlatformCluster>();
    EXPECT_TRUE(lone->playerMoved) << "no predecessors: it acts as soon as it is empty";
    EXPECT_TRUE(j.mover->isPlayerMoving);
}
