// Level 1 as shipped: the second cluster's gate label is hidden while the
// first cluster is in play and shows from the frame the first cluster sends
// the player on.
#include "ui/GameMainScene.h"

#include "archery/ArrowGate.h"
#include "arena/Platform.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

TEST(GateLabelsInPlay, OnlyTheClusterInPlayShowsItsGateLabelsFrameByFrame) {
    TestWorld tw(1, 1.0 / 30);
    GameMainScene main;
    main.Open(tw, kPhone);
    ASSERT_TRUE(main.StartLevel(1));
    tw.Step(3);
    SceneObject& manager = PlatformManager::instance->object();
    ASSERT_GE(manager.childCount(), 2);
    PlatformCluster* first = manager.GetChild(0)->GetBehaviour<PlatformCluster>();
    PlatformCluster* second = manager.GetChild(1)->GetBehaviour<PlatformCluster>();
    ASSERT_TRUE(first && second && second->boosters);
    std::vector<TextLabel*> labels;
    for (ArrowGate* gate : second->boosters->object().GetBehavioursInChildren<ArrowGate>(true))
        if (TextLabel* label = gate->LabelText()) labels.push_back(label);
    ASSERT_FALSE(labels.empty()) << "the second cluster's x2 gate has a label";
    for (TextLabel* label : labels)
        EXPECT_FALSE(label->enabled()) << "hidden while the first cluster is in play";

    for (const Ref<SceneObject>& p : first->platforms)
        if (SceneObject* holder = p->GetBehaviour<Platform>()->enemyHolder.get())
            for (int e = 0; e < holder->childCount(); ++e)
                Destroy(*holder->GetChild(e));
    for (int frame = 0; frame < 30 && !first->playerMoved; ++frame) {
        tw.Step();
        for (TextLabel* label : labels)
            EXPECT_EQ(label->enabled(), first->playerMoved) << "frame " << frame;
    }
    ASSERT_TRUE(first->playerMoved) << "the cleared cluster sent the player on";
    tw.Step();
    for (TextLabel* label : labels)
        EXPECT_TRUE(label->enabled()) << "shown once its cluster is in play";
}
