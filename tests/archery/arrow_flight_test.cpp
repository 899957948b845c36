/*
 * Flies single arrows and volleys through small headless levels and checks what each kind of hit
 * does to them, up to their return to the pool. A test loads an ArcheryWorld with extra objects,
 * shoots, steps until a condition holds, and then reads the Arrow, the holder's list and the
 * supply. Managers are reached through their static instance pointers, so they are used only after
 * the level has loaded. Many checks count frames of a sixtieth of a second, so an added or removed
 * step shifts the moment at which an arrow is expected back.
 */
#include "archery/ArcheryWorld.h"
#include "arena/EnemyManager.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "arena/ScoreManager.h"
#include "camera/CameraArrowsFollow.h"

#include <gtest/gtest.h>

namespace {

// Trigger volumes with a kinematic body, as enemies and gates are built.
std::string Volume(const std::string& name, const std::string& tag, float z,
                   const std::string& layer = "Default") {
    // The text ends with a comma because ArcheryWorld puts it in front of its own objects, which
    // also lets two volumes be joined with +. The box is one unit deep and centred at the arrow's
    // starting height of 2, so a volume at z 5 reaches from 4.5 to 5.5.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": ")" + layer +
           R"(", "position": [0, 2, )" + std::to_string(z) + R"(],
        "behaviours": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 6, 1]}]},)";
}

// The arrow must not be null and must carry an Arrow, as neither is checked here. Shoot returns
// nullptr when the supply refuses, so a level needs enough arrows for its shots.
const Arrow& Of(const SceneObject* arrow) {
    return *arrow->GetBehaviour<Arrow>();
}

} // namespace

// The masses span a factor of 800, so a launch that applied power as a force or impulse would miss
// the expected speed for at least two of them.
TEST(ArrowFlight, LeavesAtThePowerWhateverItsMass) {
    for (float mass : {0.05f, 1.0f, 40.0f}) {
        SCOPED_TRACE(mass);
        ArcheryWorld a;
        ASSERT_TRUE(a.Load());
        Ref<SceneObject> arrow = a.supply().GetAnArrow(Quaternion::identity(), nullptr);
        a.w.Step(); // the nocking removed no body; give it a heavy one of its own
        Arrow& behaviour = *arrow->GetBehaviour<Arrow>();
        behaviour.rb = arrow->AddBehaviour<Rigidbody>();
        behaviour.rb->mass = mass;
        a.supply().power = 20;
        a.supply().ShootArrow(arrow);
        // Read before any step, so the launch has to set the speed at once, with no gravity in it
        // yet.
        EXPECT_NEAR(behaviour.rb->velocity().z, 20, 1e-4f);
        float before = arrow->position().z;
        // One frame as long as the fixed step gives a single physics step: 20 * 0.02 = 0.4 units
        // forward, and -9.81 * 0.02 = -0.1962 of falling speed.
        a.w->Frame(a.w->clock().fixedDeltaTime);
        EXPECT_NEAR(arrow->position().z - before, 20 * 0.02f, 1e-3f) << "no drag, no mass effect";
        EXPECT_NEAR(behaviour.rb->velocity().y, -9.81f * 0.02f, 1e-3f) << "global gravity";
    }
}

TEST(ArrowFlight, TheNosePointsAlongTheFlight) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load());
    // The turned spawn point gives the flight a part along each axis. In 40 frames gravity changes
    // the vertical speed by about 6.5, so an arrow that kept its launch rotation would soon be
    // more than half a degree off.
    a.Root("Spawn")->SetRotation(Quaternion::Euler(-40, 10, 0));
    SceneObject* arrow = a.Shoot(18);
    for (int i = 0; i < 40; ++i) {
        a.w.Step();
        Vector3 v = Of(arrow).rb->velocity();
        EXPECT_LT(Vector3::Angle(arrow->forward(), v), 0.5f) << "frame " << i;
    }
}

// Each look is checked one unit past the centre of its gate. The second gate has to switch the
// fire look off as well as the ice look on, since exactly one of the three may show.
TEST(ArrowFlight, ConsecutiveBoostersChangeTheKindAndTheLook) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"template": "templates/archery/fire_gate.json", "position": [0, 2, 6]},
        {"template": "templates/archery/ice_gate.json", "position": [0, 2, 12]},)"}));
    SceneObject* arrow = a.Shoot(30);
    const Arrow& b = Of(arrow);
    a.StepUntil([&] { return arrow->position().z > 7; });
    EXPECT_EQ(arrow->tag, "FireArrow");
    EXPECT_TRUE(b.fireArrow->activeSelf());
    EXPECT_FALSE(b.standartArrow->activeSelf());
    EXPECT_FALSE(b.iceArrow->activeSelf());
    a.StepUntil([&] { return arrow->position().z > 13; });
    EXPECT_EQ(arrow->tag, "IceArrow");
    EXPECT_TRUE(b.iceArrow->activeSelf());
    EXPECT_FALSE(b.fireArrow->activeSelf());
    EXPECT_FALSE(b.standartArrow->activeSelf());
}

TEST(ArrowFlight, PassingTwoEnemiesLeavesTheListOnceAndFliesOn) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = Volume("Enemy 1", "Enemy", 5, "Enemy") +
                                   Volume("Enemy 2", "Enemy", 9, "Enemy")}));
    SceneObject* other = a.Shoot(5); // a slow one stays in the list
    // Starting at z 1 with speed 30, the fast arrow passes z 6 after about 0.17 s, when the slow
    // one has covered less than one unit. The slow arrow is therefore still in the air and short
    // of the first enemy, and nothing but the fast one can have left the list.
    a.Root("Spawn")->SetPosition({0, 2, 1});
    SceneObject* arrow = a.Shoot(30);
    ASSERT_EQ(a.holder().arrows.size(), 2u);
    a.StepUntil([&] { return arrow->position().z > 6; });
    ASSERT_EQ(a.holder().arrows.size(), 1u);
    EXPECT_EQ(a.holder().arrows[0].get(), other);
    EXPECT_FALSE(a.supply().isArrowHolderEmpty);
    a.StepUntil([&] { return arrow->position().z > 10; });
    // Were the second pass to remove an entry again, the slow arrow would be the one lost.
    EXPECT_EQ(a.holder().arrows.size(), 1u) << "the second enemy removes nothing more";
    EXPECT_GT(Of(arrow).rb->velocity().z, 29) << "it keeps flying";
    EXPECT_FALSE(Of(arrow).hasLanded);
}

// Landing takes the arrow off the list at once but starts no countdown; nocking the next arrow
// does. The three seconds of waiting before that must not count towards the delay.
TEST(ArrowFlight, AGroundHitSticksAndReturnsTenSecondsAfterTheNextArrowIsNocked) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load());
    SceneObject* arrow = a.Shoot(12);
    ASSERT_GT(a.StepUntil([&] { return Of(arrow).hasLanded; }), 0);
    const Arrow& b = Of(arrow);
    EXPECT_TRUE(b.rb->isKinematic);
    EXPECT_EQ(b.rb->velocity(), Vector3::zero());
    EXPECT_TRUE(a.holder().arrows.empty());
    EXPECT_TRUE(a.supply().isArrowHolderEmpty);
    EXPECT_EQ(arrow->parent(), a.Root("Holder"));
    Vector3 stuck = arrow->position();
    a.w.StepSeconds(3);
    EXPECT_EQ(arrow->position(), stuck) << "it stays while the player aims";
    EXPECT_TRUE(arrow->activeSelf());

    ASSERT_TRUE(a.supply().GetAnArrow(Quaternion::identity(), nullptr));
    // The return is asked for in the next frame's step and runs 10 s after that.
    const int frames = static_cast<int>(Arrow::kReturnDelay * 60);
    // With a delay of ten seconds this is 600 frames. The request falls in the first of them, so
    // the arrow is still active after frame 600 and idle after frame 601.
    a.w.Step(frames);
    EXPECT_TRUE(arrow->activeSelf()) << "one frame early";
    a.w.Step();
    ExpectIdle(*arrow, "back from the ground");
}

TEST(ArrowFlight, ABossHitSticksInTheBossAndMovesWithIt) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"name": "Boss", "tag": "Boss", "layer": "Boss", "position": [0, 2, 10],
         "behaviours": [{"type": "BoxCollider", "size": [3, 4, 1]},
                        {"type": "Rigidbody", "isKinematic": true}]},)"}));
    SceneObject* arrow = a.Shoot(25);
    SceneObject* boss = a.Root("Boss");
    int frames = a.StepUntil([&] { return Of(arrow).hasLanded; });
    ASSERT_GT(frames, 0);
    EXPECT_EQ(arrow->parent(), boss);
    // ExpectIdle at the end wants the collider enabled again, so the return has to undo this.
    EXPECT_FALSE(arrow->GetBehaviour<BoxCollider>()->enabled());
    EXPECT_FALSE(Of(arrow).trailRenderer->enabled());
    EXPECT_TRUE(a.holder().arrows.empty());
    // Compared as an offset from the boss, because the arrow's own position must change when the
    // boss is moved.
    Vector3 offset = arrow->position() - boss->position();
    boss->SetPosition(boss->position() + Vector3(3, 1, 0));
    a.w.Step();
    EXPECT_NEAR(Vector3::Distance(arrow->position() - boss->position(), offset), 0, 1e-4f);

    // Here the countdown starts with the hit itself. One frame has passed since then, 598 follow
    // and the arrow is still there at 599; the next step is the 600th and brings it back.
    a.w.Step(static_cast<int>(Arrow::kReturnDelay * 60) - 2);
    EXPECT_TRUE(arrow->activeSelf());
    a.w.Step();
    ExpectIdle(*arrow, "back from the boss");
}

TEST(ArrowFlight, ALastArrowInTheBossWhilePlatformEnemiesStandLosesTheLevel) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 1, .objects = R"(
        {"name": "Platforms", "behaviours": [{"type": "PlatformManager", "isBossLevel": true}]},
        {"name": "Score", "behaviours": [{"type": "ScoreManager"}, {"type": "EnemyManager"}]},
        {"name": "Grunt"},
        {"name": "Boss", "tag": "Boss", "layer": "Boss", "position": [0, 2, 10],
         "behaviours": [{"type": "BoxCollider", "size": [3, 4, 1]},
                        {"type": "Rigidbody", "isKinematic": true}]},)"}));
    // The grunt is a bare object without tag or behaviour: being in this list is what makes it
    // count as a standing enemy. It is added once the level has run its first frame.
    EnemyManager::instance->enemies.push_back(a.Root("Grunt"));
    SceneObject* arrow = a.Shoot(25);
    ASSERT_GT(a.StepUntil([&] { return Of(arrow).hasLanded; }), 0);
    EXPECT_EQ(arrow->parent(), a.Root("Boss"));
    // No step lies between the landing and this check, so the loss cannot come from a later frame.
    EXPECT_TRUE(ScoreManager::instance->gameOver) << "decided in the frame of the hit";
}

TEST(ArrowFlight, AnObstacleDeflectsAndTheArrowGoesBackLater) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 1, .objects = R"(
        {"name": "Platforms", "behaviours": [{"type": "PlatformManager"}]},
        {"name": "ArrowCam", "behaviours": [{"type": "CameraArrowsFollow"},
                                            {"type": "VirtualCamera"}]},
        {"name": "Wall", "tag": "Obstacle", "layer": "Obstacle", "position": [0, 3, 8],
         "behaviours": [{"type": "BoxCollider", "size": [10, 6, 1]}]},)"}));
    // Set before the shot, because the follow camera is checked straight after Shoot, with no
    // frame in between. A supply of one makes this shot the last arrow.
    PlatformManager::instance->isFinish = true;
    SceneObject* arrow = a.Shoot(25);
    CameraArrowsFollow& cam = *CameraArrowsFollow::instance;
    ASSERT_EQ(cam.cmVirtCam->follow.get(), arrow) << "the last arrow at the finish";
    ASSERT_GT(a.StepUntil([&] { return Of(arrow).hasLanded; }), 0);
    // An obstacle counts as a landing, yet the body stays dynamic, unlike on the ground. The
    // negative z speed shows that the arrow was thrown back off the wall.
    EXPECT_FALSE(Of(arrow).rb->isKinematic) << "bounces on under physics";
    EXPECT_LT(Of(arrow).rb->velocity().z, 0);
    EXPECT_TRUE(a.holder().arrows.empty());
    EXPECT_FALSE(cam.cmVirtCam->follow) << "the follow camera gives way";
    a.w.StepSeconds(Arrow::kReturnDelay);
    ExpectIdle(*arrow, "back from the obstacle");
}

// Travel lasts 30 frames, from frame 6 to frame 35, and the return is due ten seconds after the
// first of them. If each travelling frame restarted the countdown, the arrow would come back only
// in frame 635.
TEST(ArrowFlight, ArrowsInFlightGoBackWhenThePlayerTravels) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"name": "Player", "behaviours": [{"type": "PlayerMove"}]},)"}));
    SceneObject* arrow = a.Shoot(30);
    a.w.Step(5);
    PlayerMove::instance->isPlayerMoving = true;
    a.w.Step(30);
    PlayerMove::instance->isPlayerMoving = false;
    // First asked for in frame 6; back in the frame 10 s later, frame 606.
    a.w.Step(static_cast<int>(Arrow::kReturnDelay * 60) - 30);
    EXPECT_TRUE(arrow->activeSelf()) << "10 s after the first request, not the last";
    a.w.Step();
    ExpectIdle(*arrow, "recalled in flight");
}

// Every state of an arrow's life ends in the same idle state.
TEST(ArrowFlight, EveryStateReturnsToTheExactIdleState) {
    // Four arrows fly in lanes of their own at x 10, 0, 30 and -30, so each meets just the one
    // thing it is meant for.
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 10, .objects = Volume("Enemy", "Enemy", 4, "Enemy") + R"(
        {"name": "Boss", "tag": "Boss", "layer": "Boss", "position": [30, 2, 10],
         "behaviours": [{"type": "BoxCollider", "size": [3, 4, 1]}]},
        {"name": "Wall", "tag": "Obstacle", "layer": "Obstacle", "position": [-30, 3, 8],
         "behaviours": [{"type": "BoxCollider", "size": [10, 6, 1]}]},)"}));
    auto shootFrom = [&](Vector3 at, float power) {
        a.Root("Spawn")->SetPosition(at);
        return a.Shoot(power);
    };
    SceneObject* ground = shootFrom({10, 2, 0}, 8);
    // Fire here and ice on the next arrow change tag and look, so the return has to restore both
    // and not merely hide the arrow.
    ground->GetBehaviour<Arrow>()->SetArrowOnFire();
    SceneObject* enemy = shootFrom({0, 2, 0}, 20);
    enemy->GetBehaviour<Arrow>()->SetArrowOnIce();
    SceneObject* boss = shootFrom({30, 2, 0}, 25);
    SceneObject* wall = shootFrom({-30, 2, 0}, 25);
    // Falling from height 2 takes about 0.64 s, or 38 frames, so 40 frames are just enough for the
    // slow shot to land. The boss and the wall are reached well before that.
    a.w.Step(40);
    EXPECT_TRUE(Of(ground).hasLanded);
    EXPECT_TRUE(Of(boss).hasLanded);
    EXPECT_TRUE(Of(wall).hasLanded);
    EXPECT_EQ(a.holder().arrows.size(), 0u) << "the enemy pass took the fourth out";

    // Nocking this arrow starts the countdown of the one stuck in the ground. Without it that
    // arrow would stay where it is.
    Ref<SceneObject> onBow = a.supply().GetAnArrow(Quaternion::identity(), nullptr);
    a.supply().ResetArrow(onBow); // the player starts travelling
    // The extra tenth of a second is six frames of slack, which covers the frame in which a return
    // is first asked for.
    a.w.StepSeconds(Arrow::kReturnDelay + 0.1);
    ExpectIdle(*ground, "stuck in the ground, on fire");
    ExpectIdle(*enemy, "passed an enemy, on ice");
    ExpectIdle(*boss, "stuck in the boss");
    ExpectIdle(*wall, "bounced off an obstacle");
    ExpectIdle(*onBow.get(), "taken off the bow");
}

namespace {

// Counts root objects only; an effect hung under another object would not be found.
int RootsNamed(const ArcheryWorld& a, const std::string& name) {
    int n = 0;
    for (SceneObject* o : a.scene->GetRootObjects())
        n += o->name == name;
    return n;
}

} // namespace

TEST(ArrowFlight, HitsOnTheGroundAndOnObstaclesShowAnEffectWhereTheyStrike) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"name": "Wall", "tag": "Obstacle", "layer": "Obstacle", "position": [0, 3, 8],
         "behaviours": [{"type": "BoxCollider", "size": [10, 6, 1]}]},)"}));
    SceneObject* deflected = a.Shoot(25);
    ASSERT_GT(a.StepUntil([&] { return Of(deflected).hasLanded; }), 0);
    ASSERT_EQ(RootsNamed(a, "Obstacle Hit"), 1);
    SceneObject* sparks = nullptr;
    // The assertion above has made the match unique, so it does not matter that this loop keeps
    // the last one.
    for (SceneObject* o : a.scene->GetRootObjects())
        if (o->name == "Obstacle Hit") sparks = o;
    // The wall is centred at z 8 and one unit thick, so the face towards the archer lies at 7.5.
    EXPECT_NEAR(sparks->position().z, 7.5f, 0.3f) << "on the wall's face";
    a.w.StepSeconds(2);
    EXPECT_EQ(RootsNamed(a, "Ground Hit"), 0) << "the bounce off the wall lands without one";
    EXPECT_EQ(RootsNamed(a, "Obstacle Hit"), 0) << "the effect removes itself";

    a.Root("Wall")->SetActive(false);
    a.supply().isArrowCharged = false;
    SceneObject* landed = a.Shoot(10);
    ASSERT_GT(a.StepUntil([&] { return Of(landed).hasLanded; }), 0);
    EXPECT_EQ(RootsNamed(a, "Ground Hit"), 1);
}

// All six leave from the same spot with the same power and no step in between, so they come down
// in the same frame. The limit holds per frame: landings spread over several frames could add up
// to more effects than it allows.
TEST(ArrowFlight, AVolleyLandingTogetherShowsAFewGroundEffects) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 6}));
    std::vector<SceneObject*> volley;
    for (int i = 0; i < 6; ++i)
        volley.push_back(a.Shoot(12));
    auto allLanded = [&] {
        for (SceneObject* o : volley)
            if (!Of(o).hasLanded) return false;
        return true;
    };
    ASSERT_GT(a.StepUntil(allLanded), 0);
    EXPECT_EQ(RootsNamed(a, "Ground Hit"), ArrowManager::kImpactEffectsPerFrame);
}

TEST(ArrowFlight, TheFollowedArrowsTrailEndsAheadOfTheArrowCameraUntilItGoesIdle) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"name": "ArrowCam", "behaviours": [{"type": "CameraArrowsFollow"},
                                            {"type": "VirtualCamera"}]},)"}));
    SceneObject* arrow = a.Shoot(12);
    TrailRenderer& trail = *Of(arrow).trailRenderer;
    const float own = trail.time;
    // If the arrow's own trail were no longer than the followed one, the two checks below could
    // not tell shortening from doing nothing.
    ASSERT_GT(own, CameraArrowsFollow::kFollowedTrailTime);
    CameraArrowsFollow::instance->EnableArrowFollowCamera(arrow);
    EXPECT_FLOAT_EQ(trail.time, CameraArrowsFollow::kFollowedTrailTime);
    a.w.Step();
    Arrow* b = arrow->GetBehaviour<Arrow>();
    // Sends the arrow idle directly, without waiting for a return delay, so the restored trail can
    // be read at once.
    b->GoIdle(nullptr);
    EXPECT_FLOAT_EQ(trail.time, own) << "the next flight of this arrow has its whole trail";
}
