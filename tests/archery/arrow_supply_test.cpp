/*
 * Follows arrows from the pool to the bow, through the shot into the holder, and back to the pool.
 * A test loads an ArcheryWorld, with its own arrow count or extra scene objects where needed, acts
 * through the supply or the holder, and then reads their flags and lists. Some of that state
 * changes inside the call and some only in the next frame, so the place of each Step is part of
 * what is checked. One test builds its scene by hand to leave the pool out.
 */
#include "archery/ArcheryWorld.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "camera/CameraArrowsFollow.h"
#include "kit/SLS.h"
#include "platform/vcam/VirtualCamera.h"

#include <gtest/gtest.h>

TEST(ArrowSupply, NocksAnArrowAtTheSpawnPointUnderTheNockingPoint) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load());
    a.Root("Spawn")->SetPositionAndRotation({1, 3, 2}, Quaternion::Euler(0, 30, 0));
    // The 90 degree yaw passed here differs from the 30 degrees of Spawn, so the rotation check
    // below shows which of the two the arrow takes.
    Ref<SceneObject> arrow = a.supply().GetAnArrow(Quaternion::Euler(0, 90, 0), nullptr);
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(arrow->parent(), a.Root("Ghost"));
    EXPECT_EQ(arrow->position(), Vector3(1, 3, 2)) << "the bow's rotation plays no part";
    EXPECT_EQ(arrow->rotation(), Quaternion::Euler(0, 30, 0));
    EXPECT_FALSE(arrow->GetChild(1)->activeSelf()) << "the part hidden on the bow";
    // A nocked arrow has no physics body; a launched one does, as the velocity test further down
    // relies on.
    EXPECT_EQ(arrow->GetBehaviour<Rigidbody>(), nullptr);
    EXPECT_EQ(a.supply().poolParent->name, "Arrow pool");
    EXPECT_TRUE(a.supply().isArrowCharged);

    // The first arrow is still charged, so this call has to return an empty reference and must not
    // move that arrow.
    Ref<SceneObject> second = a.supply().GetAnArrow(Quaternion::identity(), nullptr);
    EXPECT_FALSE(second) << "an arrow is already on the bow";
    EXPECT_EQ(arrow->parent(), a.Root("Ghost"));
}

TEST(ArrowSupply, RefusesWhileTravellingOrFollowingAnArrowOrEmpty) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"name": "Player", "behaviours": [{"type": "PlayerMove"}]},
        {"name": "ArrowCam", "behaviours": [{"type": "CameraArrowsFollow"},
                                            {"type": "VirtualCamera"}]},)"}));
    PlayerMove& move = *PlayerMove::instance;
    CameraArrowsFollow& cam = *CameraArrowsFollow::instance;

    // Each flag is raised alone and lowered before the next one, so a refusal has a single cause.
    // The last call succeeds and proves that nothing else was blocking.
    move.isPlayerMoving = true;
    EXPECT_FALSE(a.supply().GetAnArrow(Quaternion::identity(), nullptr)) << "travelling";
    move.isPlayerMoving = false;
    cam.isCameraMoving = true;
    EXPECT_FALSE(a.supply().GetAnArrow(Quaternion::identity(), nullptr)) << "camera follows";
    cam.isCameraMoving = false;
    // A refused call must not mark the bow as charged, or every later request would be turned down
    // as well.
    EXPECT_FALSE(a.supply().isArrowCharged);
    EXPECT_TRUE(a.supply().GetAnArrow(Quaternion::identity(), nullptr));
}

TEST(ArrowSupply, TheLastArrowShootsOnceAndTheSupplyStaysClosed) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 1}));
    // The shot takes the count from 1 to 0 at once, while isArrowAvailable changes only in the
    // step that follows.
    SceneObject* arrow = a.Shoot(20);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(a.supply().arrowsAmount, 0);
    EXPECT_TRUE(a.supply().isArrowAvailable) << "cleared by the next frame's step";
    a.w.Step();
    EXPECT_FALSE(a.supply().isArrowAvailable);
    EXPECT_FALSE(a.supply().GetAnArrow(Quaternion::identity(), nullptr));
    // The flag works as a latch: once a step has seen the supply run out, a new count of 5 does
    // not raise it again.
    a.supply().arrowsAmount = 5;
    a.w.Step();
    EXPECT_FALSE(a.supply().isArrowAvailable) << "for good, even when arrows are given later";
    EXPECT_FALSE(a.supply().GetAnArrow(Quaternion::identity(), nullptr));
}

TEST(ArrowSupply, AShotLaunchesAlongTheSpawnForwardAndEntersTheHolder) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load());
    // A negative pitch tilts forward upwards. At speed 20 the expected velocity is (0, 20 * sin
    // 30, 20 * cos 30), about (0, 10, 17.32).
    a.Root("Spawn")->SetRotation(Quaternion::Euler(-30, 0, 0));
    SceneObject* arrow = a.Shoot(20);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetChild(1)->activeSelf());
    EXPECT_EQ(arrow->parent(), a.Root("Holder"));
    Arrow* behaviour = arrow->GetBehaviour<Arrow>();
    ASSERT_TRUE(behaviour->rb);
    // One frame of ordinary gravity would change this by about 9.81 / 60 = 0.16, far more than the
    // tolerance of 1e-4, so no Step may come between the shot and this read.
    Vector3 v = behaviour->rb->velocity();
    Vector3 expected = Quaternion::Euler(-30, 0, 0) * Vector3::forward() * 20;
    EXPECT_NEAR(Vector3::Distance(v, expected), 0, 1e-4f);
    EXPECT_EQ(a.supply().arrowsAmount, 2);
    ASSERT_EQ(a.holder().arrows.size(), 1u);
    EXPECT_EQ(a.holder().arrows[0].get(), arrow);
    EXPECT_FALSE(a.supply().isArrowCharged);
    EXPECT_TRUE(a.supply().isArrowShoot);
    EXPECT_EQ(a.Plays(SoundEffect::Release), 1);
}

// Where the last arrow goes decides whether the follow camera takes it.
TEST(ArrowSupply, OnlyTheLastShotAtANonBossFinishIsFollowed) {
    struct Case {
        const char* name;
        bool finish, boss;
        int arrows;
        bool followed;
    };
    // The first case meets all the conditions and each other case breaks exactly one of them, so a
    // failure names the condition that was ignored.
    const Case cases[] = {{"last shot, finish without boss", true, false, 1, true},
                          {"last shot, finish with a boss", true, true, 1, false},
                          {"last shot before the finish", false, false, 1, false},
                          {"not the last shot at the finish", true, false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case keeps the arrow count, the finish flags and the camera state from
        // leaking into the next one.
        ArcheryWorld a;
        ASSERT_TRUE(a.Load({.arrows = c.arrows, .objects = R"(
            {"name": "Platforms", "behaviours": [{"type": "PlatformManager"}]},
            {"name": "ArrowCam", "behaviours": [{"type": "CameraArrowsFollow"},
                                                {"type": "VirtualCamera"}]},)"}));
        // Both flags must be set before the shot, because the camera is checked right after it
        // with no step in between.
        PlatformManager::instance->isFinish = c.finish;
        PlatformManager::instance->isBossLevel = c.boss;
        SceneObject* arrow = a.Shoot(15);
        CameraArrowsFollow& cam = *CameraArrowsFollow::instance;
        EXPECT_EQ(cam.isCameraMoving, c.followed);
        EXPECT_EQ(cam.cmVirtCam->follow.get() == arrow, c.followed);
    }
}

TEST(ArrowSupply, ClearHolderPutsFourArrowsAwayAtOnce) {
    ArcheryWorld a;
    // Four shots need more than the three arrows a default world starts with.
    ASSERT_TRUE(a.Load({.arrows = 10}));
    std::vector<SceneObject*> arrows;
    for (int i = 0; i < 4; ++i) {
        // The spawn point moves two units sideways per shot, so the arrows leave from x = 0, 2, 4
        // and 6 and do not share a path.
        a.Root("Spawn")->SetPosition({i * 2.0f, 2, 0});
        arrows.push_back(a.Shoot(10));
    }
    // One landed in the ground, one on fire, one on ice: all go back the same.
    a.StepUntil([&] { return arrows[0]->GetBehaviour<Arrow>()->hasLanded; });
    arrows[1]->GetBehaviour<Arrow>()->SetArrowOnFire();
    arrows[2]->GetBehaviour<Arrow>()->SetArrowOnIce();
    ASSERT_EQ(a.Root("Holder")->childCount(), 4);

    a.holder().ClearHolder();
    EXPECT_EQ(a.Root("Holder")->childCount(), 0);
    EXPECT_TRUE(a.holder().arrows.empty());
    // The holder is empty before this step, but the supply lowers isArrowShoot only when a frame
    // runs.
    a.w.Step();
    for (SceneObject* arrow : arrows)
        ExpectIdle(*arrow, arrow->name);
    EXPECT_FALSE(a.supply().isArrowShoot) << "the holder has no children left";
}

TEST(ArrowSupply, ResetArrowTakesTheArrowOffTheBowAndClearsTheHolder) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load());
    SceneObject* flying = a.Shoot(10);
    // An arrow in flight does not stop the next one from being nocked; only a charged bow, travel
    // or the follow camera would refuse here.
    Ref<SceneObject> onBow = a.supply().GetAnArrow(Quaternion::identity(), nullptr);
    ASSERT_TRUE(onBow);
    a.supply().ResetArrow(onBow);
    // Both flags fall inside ResetArrow itself, before any frame has run.
    EXPECT_FALSE(a.supply().isArrowCharged);
    EXPECT_FALSE(a.supply().isArrowShoot);
    EXPECT_TRUE(onBow->GetBehaviour<Arrow>()->hasLanded);
    a.w.Step();
    ExpectIdle(*flying, "the arrow in flight goes at once");
    EXPECT_TRUE(onBow->activeSelf()) << "the arrow on the bow goes 10 seconds later";
    a.w.StepSeconds(Arrow::kReturnDelay);
    ExpectIdle(*onBow.get(), "the arrow taken off the bow");
}

TEST(ArrowSupply, RemovingAnArrowThatIsNotListedChangesNothing) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load());
    SceneObject* arrow = a.Shoot(10);
    // Spawn was never an arrow, so the list keeps its one entry. Removing the real arrow twice
    // must be just as harmless the second time.
    a.supply().RemoveFromHolderList(a.Root("Spawn"));
    ASSERT_EQ(a.holder().arrows.size(), 1u);
    a.supply().RemoveFromHolderList(arrow);
    a.supply().RemoveFromHolderList(arrow);
    EXPECT_TRUE(a.holder().arrows.empty());
}

TEST(ArrowSupply, WithoutAPoolItRefusesWithOneWarning) {
    ArcheryWorld a;
    // This scene has a holder and a supply but no pool object, which is why it is loaded directly
    // and not through Load.
    ASSERT_TRUE(a.w.LoadJson(R"({"objects": [
        {"id": "holder", "name": "Holder", "behaviours": [{"type": "ArrowHolder"}]},
        {"name": "Supply", "behaviours": [{"type": "ArrowManager",
            "arrowPref": "templates/archery/arrow.json", "arrowHolderObject": {"ref": "holder"}}]}]})"));
    a.w.Step();
    // Five refusals spread over five frames must leave one warning in the log, so the warning may
    // depend neither on the call nor on the frame.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(a.supply().GetAnArrow(Quaternion::identity(), nullptr));
        a.w.Step();
    }
    int warnings = 0;
    for (const LogLine& l : Log::Lines())
        warnings +=
            l.level == LogLevel::Warning && l.message.find("no live arrow") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(ArrowSupply, TheHolderEndsTheVolleyWhenItHoldsNoArrow) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load());
    SceneObject* arrow = a.Shoot(10);
    a.w.Step();
    EXPECT_TRUE(a.supply().isArrowShoot);
    // Taken out from under the holder without passing through the list.
    arrow->SetParent(nullptr);
    // Forced to false so that the next step has to discover the empty holder by itself. The list
    // still names the arrow at this point and must be emptied by the same step.
    a.supply().isArrowHolderEmpty = false;
    a.w.Step();
    EXPECT_FALSE(a.supply().isArrowShoot) << "the holder's step runs after the supply's";
    EXPECT_TRUE(a.holder().arrows.empty());
}

TEST(ArrowSupply, ThePersistedArrowsValueFollowsTheCountEveryFrame) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 4, .objects = R"(
        {"name": "Save", "behaviours": [{"type": "SaveLoadSystem"}]},)"}));
    SaveLoadData* data = SLS::Data();
    ASSERT_NE(data, nullptr);
    std::vector<int> shown;
    // The handler is added after loading, so the starting value 4 is not recorded. The shot (4 to
    // 3) and the assignment (3 to 7) then give one notification each.
    data->Game.Arrows.OnValueChanged += [&](int n) { shown.push_back(n); };
    EXPECT_EQ(data->Game.Arrows.Value(), 4);
    a.Shoot(10);
    a.w.Step();
    EXPECT_EQ(data->Game.Arrows.Value(), 3);
    a.supply().arrowsAmount = 7; // the in-level tutorial does this at the finish
    a.w.Step();
    EXPECT_EQ(data->Game.Arrows.Value(), 7);
    EXPECT_EQ(shown, (std::vector<int>{3, 7}));
}
