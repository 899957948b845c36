// The shipped levels: only the gates in play show their labels. A cluster's
// gate labels show from the frame the cluster before it sends the player on;
// the gates that belong to no cluster (the boss arena's) stay hidden until the
// last cluster has sent the player on, and show from that frame.
#include "ui/GameMainScene.h"

#include "archery/ArrowGate.h"
#include "arena/Platform.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

namespace {

PlatformCluster* Cluster(int index) {
    SceneObject& manager = PlatformManager::instance->object();
    return index < manager.childCount() ? manager.GetChild(index)->GetBehaviour<PlatformCluster>()
                                        : nullptr;
}

std::vector<TextLabel*> LabelsUnder(SceneObject& root) {
    std::vector<TextLabel*> labels;
    for (ArrowGate* gate : root.GetBehavioursInChildren<ArrowGate>(true))
        if (TextLabel* label = gate->LabelText()) labels.push_back(label);
    return labels;
}

// The level's gates that are in no cluster.
std::vector<TextLabel*> LabelsOutsideClusters(World& world) {
    std::vector<TextLabel*> labels;
    const Scene* level = PlatformManager::instance->object().scene();
    for (ArrowGate* gate : world.components().All<ArrowGate>())
        if (gate->object().scene() == level &&
            !gate->object().GetBehaviourInParent<PlatformCluster>(true))
            if (TextLabel* label = gate->LabelText()) labels.push_back(label);
    return labels;
}

// Clears `cluster` and steps frame by frame until it sends the player on,
// checking each frame that `labels` show exactly from that frame.
void ClearAndWatch(TestWorld& tw, PlatformCluster& cluster, const std::vector<TextLabel*>& labels) {
    for (const Ref<SceneObject>& p : cluster.platforms)
        if (SceneObject* holder = p->GetBehaviour<Platform>()->enemyHolder.get())
            for (int e = 0; e < holder->childCount(); ++e)
                Destroy(*holder->GetChild(e));
    for (int frame = 0; frame < 30 && !cluster.playerMoved; ++frame) {
        tw.Step();
        for (TextLabel* label : labels)
            EXPECT_EQ(label->enabled(), cluster.playerMoved) << "frame " << frame;
    }
    ASSERT_TRUE(cluster.playerMoved) << "the cleared cluster sent the player on";
    tw.Step();
    for (TextLabel* label : labels)
        EXPECT_TRUE(label->enabled()) << "shown once in play";
}

} // namespace

TEST(GateLabelsInPlay, OnlyTheClusterInPlayShowsItsGateLabelsFrameByFrame) {
    TestWorld tw(1, 1.0 / 30);
    GameMainScene main;
    main.Open(tw, kPhone);
    ASSERT_TRUE(main.StartLevel(1));
    tw.Step(3);
    PlatformCluster* first = Cluster(0);
    PlatformCluster* second = Cluster(1);
    ASSERT_TRUE(first && second && second->boosters);
    const std::vector<TextLabel*> labels = LabelsUnder(second->boosters->object());
    ASSERT_FALSE(labels.empty()) << "the second cluster's x2 gate has a label";
    for (TextLabel* label : labels)
        EXPECT_FALSE(label->enabled()) << "hidden while the first cluster is in play";
    ClearAndWatch(tw, *first, labels);
}

TEST(GateLabelsInPlay, TheBossArenasGateLabelsShowOnceTheLastClusterSendsThePlayerOn) {
    TestWorld tw(1, 1.0 / 30);
    GameMainScene main;
    main.Open(tw, kPhone);
    ASSERT_TRUE(main.StartLevel(10));
    tw.Step(3);
    const std::vector<TextLabel*> arena = LabelsOutsideClusters(tw.world());
    ASSERT_GE(arena.size(), 2u) << "level 10's boss arena has its x2 and x5 gates";
    int clusters = 0;
    while (Cluster(clusters))
        ++clusters;
    ASSERT_GE(clusters, 2);
    for (int c = 0; c + 1 < clusters; ++c) {
        ClearAndWatch(tw, *Cluster(c), LabelsUnder(Cluster(c + 1)->object()));
        for (TextLabel* label : arena)
            EXPECT_FALSE(label->enabled()) << "hidden while cluster " << c + 2 << " is in play";
        tw.Step(static_cast<int>(3 / tw.dt())); // the jump and the landing
    }
    ClearAndWatch(tw, *Cluster(clusters - 1), arena);
}
