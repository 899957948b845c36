/*
 * Runs booster gates, the groups that hold them and the aiming markers through headless levels.
 * Gates come from the shipped templates or are written inline; a test then shoots arrows, moves
 * objects by hand or just steps the clock. Bursts appear as children of the gate or group they
 * belong to, so counting children by name shows what was spawned and whether it has removed
 * itself. Steps are frames of a sixtieth of a second, and the slide, burst and chime checks depend
 * on their exact number.
 */
#include "archery/ArcheryWorld.h"
#include "archery/BoosterCollisionDetection.h"
#include "archery/BoosterManager.h"
#include "archery/BoosterMove.h"
#include "archery/BoosterParticles.h"
#include "archery/DestroyBoosterParticles.h"
#include "archery/TrajectoryRenderer.h"
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

// Looks at direct children only, in child order. The pointers own nothing and bursts destroy
// themselves, so ask again after stepping instead of keeping a result.
std::vector<SceneObject*> ChildrenNamed(const SceneObject& parent, const std::string& name) {
    std::vector<SceneObject*> out;
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i)->name == name) out.push_back(parent.GetChild(i));
    return out;
}

} // namespace

TEST(Boosters, ClearingAClusterReplacesEachGateByItsBurst) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"template": "templates/archery/gate_group.json", "name": "Cluster gates", "children": [
            {"name": "Multipliers", "children": [
                {"template": "templates/archery/multiplier_gate.json", "position": [-3, 3, 10]},
                {"template": "templates/archery/multiplier_gate.json", "position": [3, 4, 14]}]},
            {"name": "Fire", "children": [
                {"template": "templates/archery/fire_gate.json", "position": [0, 3, 18]}]},
            {"name": "Ice"}]},)"}));
    SceneObject* group = a.Root("Cluster gates");
    BoosterManager& manager = *group->GetBehaviour<BoosterManager>();
    ASSERT_EQ(manager.multipliers.size(), 2u);
    ASSERT_EQ(manager.fireBoosters.size(), 1u);
    EXPECT_TRUE(manager.iceBoosters.empty());
    // The burst belongs at the position of the gate's first child, not at the gate's root. The
    // positions are noted before the gates are cleared, multipliers first and then fire.
    std::vector<Vector3> marks;
    for (auto* list : {&manager.multipliers, &manager.fireBoosters})
        for (const Ref<SceneObject>& gate : *list)
            marks.push_back(gate->GetChild(0)->position());

    manager.DestroyBoosters();
    std::vector<SceneObject*> bursts = ChildrenNamed(*group, "Multiplier Burst");
    std::vector<SceneObject*> fire = ChildrenNamed(*group, "Fire Burst");
    ASSERT_EQ(bursts.size(), 2u);
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_TRUE(ChildrenNamed(*group, "Ice Burst").empty());
    // Appending the fire burst puts the bursts in the same order as the marks, so the loop can
    // compare them by index.
    bursts.push_back(fire[0]);
    for (size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_EQ(bursts[i]->position(), marks[i]);
        EXPECT_EQ(bursts[i]->rotation(), Quaternion::identity());
    }
    // Cleared gates are switched off, not destroyed, so the references in the manager's lists stay
    // usable.
    for (auto* list : {&manager.multipliers, &manager.fireBoosters})
        for (const Ref<SceneObject>& gate : *list)
            EXPECT_FALSE(gate->activeSelf());

    // Each burst plays its particle effect and removes itself.
    a.w.StepSeconds(1.3);
    EXPECT_TRUE(ChildrenNamed(*group, "Multiplier Burst").empty());
    EXPECT_TRUE(ChildrenNamed(*group, "Fire Burst").empty());
}

TEST(Boosters, AGroupWithNoGatesRemovesNothing) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"template": "templates/archery/gate_group.json", "name": "Empty"},)"}));
    BoosterManager& manager = *a.Root("Empty")->GetBehaviour<BoosterManager>();
    manager.DestroyBoosters();
    // A group without gates must not gain a burst either, so the child count stays at zero.
    EXPECT_EQ(a.Root("Empty")->childCount(), 0);
}

TEST(Boosters, AMovingGateSlidesToAndFroAndStandsStillWhileArrowsFly) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 5, .objects = R"(
        {"name": "Rail", "position": [0, 20, 40], "children": [
            {"name": "Gate", "position": [1, 0, 0],
             "behaviours": [{"type": "BoosterMove", "axis": "Z", "maxLimit": 2.5, "duration": 2}]}]},)"}));
    // The target is (0, 0, 2.5): the limit on the chosen axis and zero on the other two. Halfway
    // from (1, 0, 0) is therefore (0.5, 0, 1.25).
    SceneObject* gate = a.Root("Rail")->GetChild(0);
    // The slide started on the first frame: eased in and out, halfway at 1 s,
    // at the far end after 2 s of play.
    a.w.Step(60);
    EXPECT_LT(Vector3::Distance(gate->localPosition(), Vector3(0.5f, 0, 1.25f)), 1e-3f);
    // After 59 more frames the gate is one frame short of its two seconds and must not have
    // arrived yet. The next step makes 120.
    a.w.Step(59);
    EXPECT_GT(Vector3::Distance(gate->localPosition(), Vector3(0, 0, 2.5f)), 1e-4f);
    a.w.Step();
    EXPECT_LT(Vector3::Distance(gate->localPosition(), Vector3(0, 0, 2.5f)), 1e-5f);
    a.w.Step(120);
    EXPECT_LT(Vector3::Distance(gate->localPosition(), Vector3(1, 0, 0)), 1e-5f) << "and back";

    // Half a second into the next slide the gate is away from both ends, so standing still cannot
    // be confused with having arrived.
    a.w.Step(30);
    a.Shoot(5);
    // One frame passes between the shot and the reading, so the gate has had an update in which to
    // stop.
    a.w.Step();
    Vector3 held = gate->localPosition();
    // The arrow needs about 0.64 s to fall from height 2, so it is still flying after these 20
    // frames, as the next line confirms.
    a.w.Step(20);
    EXPECT_TRUE(a.supply().isArrowShoot);
    EXPECT_EQ(gate->localPosition(), held) << "still while an arrow flies";
    a.StepUntil([&] { return !a.supply().isArrowShoot; });
    a.w.Step(2);
    EXPECT_NE(gate->localPosition(), held) << "moves again once it has landed";

    gate->SetActive(false);
    gate->SetActive(true);
    held = gate->localPosition();
    a.w.Step(30);
    EXPECT_EQ(gate->localPosition(), held) << "a gate once disabled never moves again";
}

TEST(Boosters, AnyAxisSlideGoesToAnAbsoluteTarget) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"name": "Gate", "position": [1, 2, 3],
         "behaviours": [{"type": "BoosterMove", "axis": "Y", "maxLimit": 4, "duration": 1}]},)"}));
    a.w.Step(60);
    // Starting from (1, 2, 3), a slide by an offset would end at (1, 6, 3). The expected (0, 4, 0)
    // shows that the limit is a place and that the other axes go to zero.
    EXPECT_LT(Vector3::Distance(a.Root("Gate")->localPosition(), Vector3(0, 4, 0)), 1e-4f);
}

// The gate remembers the arrow object and not the flight. With a pool of one, the second shot must
// reuse the first arrow, which is how the test gets the same object through the gate twice.
TEST(Boosters, ABoosterGateBurstsOncePerArrowForTheWholeLevel) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.poolSize = 1, .objects = R"(
        {"template": "templates/archery/fire_gate.json", "name": "Fire gate", "position": [0, 2, 5]},
        {"name": "Bird", "position": [0, 2, -10],
         "behaviours": [{"type": "SphereCollider", "radius": 0.2, "isTrigger": true},
                        {"type": "Rigidbody", "isKinematic": true}]},)"}));
    SceneObject* gate = a.Root("Fire gate");
    BoosterParticles& bursts = *gate->GetBehaviour<BoosterParticles>();
    auto count = [&] { return ChildrenNamed(*gate, "Fire Burst").size(); };

    SceneObject* arrow = a.Shoot(20);
    a.StepUntil([&] { return arrow->position().z > 6; });
    EXPECT_EQ(arrow->tag, "FireArrow");
    EXPECT_EQ(count(), 1u);
    a.StepUntil([&] { return arrow->GetBehaviour<Arrow>()->hasLanded; });
    a.holder().ClearHolder();
    a.w.StepSeconds(1.5);
    EXPECT_EQ(count(), 0u) << "the burst removed itself";

    SceneObject* again = a.Shoot(20);
    ASSERT_EQ(again, arrow) << "a pool of one";
    a.StepUntil([&] { return again->position().z > 6; });
    EXPECT_EQ(count(), 0u) << "the same arrow object stays silent at this gate";
    EXPECT_EQ(bursts.checkedArrows.size(), 1u);

    // Anything else bursts at every entry.
    SceneObject* bird = a.Root("Bird");
    // The bird goes in, out and in again: two entries and two bursts. Each place gets three frames
    // for physics to notice the move, and the nine frames together are too short for the first
    // burst to have vanished before the count.
    for (float z : {5.0f, -10.0f, 5.0f}) {
        bird->SetPosition({0, 2, z});
        a.w.Step(3);
    }
    EXPECT_EQ(count(), 2u);
}

// A volley through a fire or ice gate chimes once, and the gate chimes at
// most once a second, as a multiplier gate taps: of arrows entering a sixth of
// a second apart, one a second chimes, the first that comes a second or more
// after the last chime.
TEST(Boosters, ABoosterGateMakesOneBurstAFrameAndOneChimeASecond) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.arrows = 16, .objects = R"(
        {"template": "templates/archery/ice_gate.json", "name": "Ice gate", "position": [0, 2, 5]},)"}));
    SceneObject* gate = a.Root("Ice gate");
    BoosterParticles& bursts = *gate->GetBehaviour<BoosterParticles>();
    // Two shots without a step in between reach the gate in the same frame, which must give two
    // remembered arrows but one burst and one chime.
    SceneObject* first = a.Shoot(20);
    a.Shoot(20);
    a.StepUntil([&] { return !bursts.checkedArrows.empty(); });
    EXPECT_EQ(bursts.checkedArrows.size(), 2u) << "both entered in one frame";
    EXPECT_EQ(ChildrenNamed(*gate, "Ice Burst").size(), 1u);
    EXPECT_EQ(a.Plays(SoundEffect::GatePass), 1);
    EXPECT_EQ(first->tag, "IceArrow");

    double lastChime = a.w->clock().time;
    int chimes = 1, entries = 0;
    for (int frame = 1; frame <= 170; ++frame) {
        // Fourteen single shots, one every ten frames up to frame 140, use up the supply of 16
        // together with the opening pair. The last 30 frames give the final arrow time to reach
        // the gate.
        if (frame % 10 == 0 && frame <= 140) a.Shoot(20);
        const size_t seen = bursts.checkedArrows.size();
        a.w.Step();
        // The list grows only when an arrow new to the gate comes in, so an unchanged size means
        // that no entry happened in this frame.
        if (bursts.checkedArrows.size() == seen) continue;
        ++entries;
        const double now = a.w->clock().time;
        // Entries six apart are 60 frames, exactly one second, apart. Summed frame times can fall
        // a hair short of 1, and the small tolerance keeps such an entry due.
        const bool due = now - lastChime >= 1 - 1e-9;
        EXPECT_EQ(a.Plays(SoundEffect::GatePass), chimes + (due ? 1 : 0)) << "entry at " << now;
        if (due) {
            ++chimes;
            lastChime = now;
        }
    }
    EXPECT_EQ(entries, 14);
    // Of 14 entries, one within the first six is due, then the sixth after it; another six would
    // go past the end. With the opening chime that makes three.
    EXPECT_EQ(chimes, 3) << "the first volley, then about one a second";
}

TEST(Boosters, ABurstRemovesItselfOnceItsEffectHasPlayed) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = R"(
        {"name": "Scaled", "scale": [3, 3, 3]},)"}));
    Ref<SceneObject> burst = a.w->CreateObject("Burst");
    burst->SetParent(a.Root("Scaled"), false);
    // A small local scale under a parent of scale 3 gives the burst something to correct: after
    // its first frame the local scale must be one.
    burst->SetLocalScale({0.2f, 0.2f, 0.2f});
    auto* particles = burst->AddBehaviour<ParticleSystem>();
    particles->mutableMain().duration = 1.5f;
    burst->AddBehaviour<DestroyBoosterParticles>();
    a.w.Step();
    EXPECT_EQ(burst->localScale(), Vector3::one());
    a.w.Step(88);
    EXPECT_TRUE(burst) << "89 frames: 1.483 s";
    a.w.Step();
    // The Ref tests false once its object has been destroyed, so it can be asked without touching
    // the dead burst.
    EXPECT_FALSE(burst) << "gone in the frame 1.5 s of frame time have passed";
}

TEST(Boosters, MarkersSwellWhileThePathRunsThroughAGate) {
    ArcheryWorld a;
    Scene* s = a.w.LoadJson(R"({"objects": [
        {"template": "templates/archery/multiplier_gate.json", "name": "Gate", "position": [0, 2, 10]},
        {"name": "Enemy", "tag": "Enemy", "layer": "Enemy", "position": [20, 2, 10],
         "behaviours": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 1]},
                        {"type": "Rigidbody", "isKinematic": true}]},
        {"template": "templates/archery/trajectory.json", "name": "Preview"}]})");
    ASSERT_NE(s, nullptr);
    // This level is loaded without ArcheryWorld::Load, so the scene is set by hand for Root() to
    // search. It has no arrow supply, so supply() and Shoot() cannot be used here.
    a.scene = s;
    a.w.Step();
    TrajectoryRenderer& tr = *a.Root("Preview")->GetBehaviour<TrajectoryRenderer>();
    // True only if every marker has the expected size: one marker inside a gate has to change them
    // all.
    auto scales = [&](float expected) {
        for (const Ref<SceneObject>& m : tr.spheres)
            if (std::abs(m->localScale().x - expected) > 1e-5f) return false;
        return true;
    };
    BoosterCollisionDetection* detector = tr.spheres[0]->GetBehaviour<BoosterCollisionDetection>();
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->trjRend.get(), &tr);
    ASSERT_TRUE(scales(0.08f));
    // Taken from the marker itself, so the template may change its swell as long as it stays
    // between the two bounds.
    const float swollen = detector->swollenScale.x;
    EXPECT_GT(swollen, 0.08f);
    EXPECT_LT(swollen, 0.2f) << "the shipped marker swells a little, not into a blob";
    auto colours = [&](Color expected) {
        for (const Ref<SceneObject>& m : tr.spheres)
            for (MeshRenderer* r : m->GetBehavioursInChildren<MeshRenderer>(true))
                if (r->material().color != expected) return false;
        return true;
    };
    const Color gold = detector->swollenColor;
    ASSERT_NE(gold, Color::white());
    ASSERT_TRUE(colours(Color::white()));

    // Showing the path places the markers, and the step after it lets physics find what they
    // touch. Three rounds leave time for the entry or exit to arrive.
    auto aim = [&](Vector3 speed) {
        for (int i = 0; i < 3; ++i) {
            tr.ShowTrajectory({0, 2, 0}, speed);
            a.w.Step();
        }
    };
    aim({0, 5, 20});
    EXPECT_TRUE(scales(swollen)) << "a marker is inside the gate";
    EXPECT_TRUE(colours(gold)) << "and every marker takes the gate colour";
    aim({0, 5, -20});
    EXPECT_TRUE(scales(0.08f)) << "it left the gate";
    EXPECT_TRUE(colours(Color::white())) << "and the markers their own colour";
    // After half a second this path is at x 20, z 10 and a height of about 3.3, inside the enemy's
    // box, which reaches up to 3.5, and far from the gate at x 0.
    aim({40, 5, 20});
    EXPECT_TRUE(scales(0.08f)) << "an enemy is no gate";

    aim({0, 5, 20});
    ASSERT_TRUE(scales(swollen));
    // No step follows, so hiding itself has to restore size and colour without waiting for physics
    // to report an exit.
    tr.HideTrajectory();
    EXPECT_TRUE(scales(0.08f)) << "hidden inside the gate counts as leaving it";
    EXPECT_TRUE(colours(Color::white()));
}
