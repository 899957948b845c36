// The change from one level to the next, frame by frame: the fader covers the
// screen from the frame the next level is asked for until the camera shows the
// new level's start view, and the first frame it lets through shows that view;
// the level's own popups draw under the fader and the HUD.
#include "ui/GameMainScene.h"

#include "arena/PlatformManager.h"
#include "camera/CameraArrowsFollow.h"
#include "flow/GameC.h"
#include "platform/render/Render.h"
#include "platform/ui/Graphic.h"
#include "platform/vcam/CameraBrain.h"

#include <gtest/gtest.h>

namespace {

float FaderAlpha(GameMainScene& main) {
    SceneObject* fader = main.Find("Scene Fader");
    Image* image = fader ? fader->GetBehaviour<Image>() : nullptr;
    return image ? image->color.a : -1;
}

// The live virtual camera of the level scene (scene 1) with the highest priority, or none.
const VirtualCamera* LevelCamera(World& world) {
    const VirtualCamera* best = nullptr;
    for (VirtualCamera* c : VirtualCamera::LiveIn(world))
        if (c->object().scene() == world.scenes().GetSceneAt(1) &&
            (!best || c->priority > best->priority))
            best = c;
    return best;
}

} // namespace

TEST(LevelTransition, TheFaderStaysClosedUntilTheNewLevelsStartViewFrameByFrame) {
    TestWorld tw;
    GameMainScene main;
    main.Open(tw, kPhone);
    ASSERT_TRUE(main.StartLevel(1));
    tw.StepSeconds(3); // level 1 is in play, uncovered, its camera settled
    ASSERT_EQ(FaderAlpha(main), 0);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The level ends with the arrow camera far down the course, as at a finish.
    SceneObject* far = tw->CreateObject("Last Arrow");
    far->SetPosition({0, 4, 70});
    ASSERT_TRUE(CameraArrowsFollow::instance);
    CameraArrowsFollow::instance->EnableArrowFollowCamera(far);
    tw.StepSeconds(2);
    ASSERT_GT(camera->object().position().z, 50) << "the camera is at the finish";
    const Ref<PlatformManager> oldLevel = PlatformManager::instance;

    GameC::Instance()->NextLevel();
    int covered = 0;
    bool uncovered = false;
    for (int frame = 0; frame < 240 && !uncovered; ++frame) {
        tw.Step();
        const float alpha = FaderAlpha(main);
        const VirtualCamera* start = oldLevel ? nullptr : LevelCamera(tw.world());
        const bool startView = start && Vector3::Distance(camera->object().position(),
                                                          start->State().position) < 1e-3f;
        if (alpha >= 1) {
            ++covered;
            continue;
        }
        uncovered = true;
        EXPECT_GT(covered, 0) << "covered from the frame the next level was asked for";
        EXPECT_FALSE(oldLevel) << "the old level is gone before anything shows";
        EXPECT_TRUE(startView) << "frame " << frame
                               << ": the first visible frame shows the new level's start view";
    }
    EXPECT_TRUE(uncovered) << "the new level was uncovered within four seconds";
    tw.StepSeconds(0.2);
    EXPECT_LT(FaderAlpha(main), 1) << "and the fade goes on";

    // The level's popups (its praise, its finish bonus) are on a canvas below the main one.
    int mainOrder = 0;
    for (SceneObject* root : tw->scenes().GetSceneAt(0)->GetRootObjects())
        if (const Canvas* c = root->GetBehaviour<Canvas>()) mainOrder = c->sortingOrder;
    for (SceneObject* root : tw->scenes().GetSceneAt(1)->GetRootObjects())
        for (const Canvas* c : root->GetBehavioursInChildren<Canvas>(true))
            EXPECT_LT(c->sortingOrder, mainOrder) << c->object().name;
}
