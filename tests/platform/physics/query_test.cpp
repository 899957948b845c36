/*
 * Casts rays through small scenes and loads layer-collision settings, checking what is hit, where,
 * and which layer pairs are ignored. The static Physics calls answer for the current world, which
 * is the fixture built last until MakeCurrent picks another, so the order in which a test builds
 * its worlds matters. Most ray tests place shapes along +z from the origin, so an expected
 * distance is simply the z of the near face. The layer tests parse short JSON texts and hand them
 * to the fixture's own physics.
 */
#include "PhysicsFixture.h"
#include "platform/data/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Layer numbers, not masks: a query needs them shifted, so kGround becomes 1 << 8 = 256 and kGates
// 1 << 9 = 512.
constexpr int kGround = 8, kGates = 9;

// A ray along +z meets two gate triggers (one of them two boxes deep) and a wall.
struct RayScene : PhysicsTest {
    RayScene() {
        w->layers().SetName(kGround, "Ground");
        w->layers().SetName(kGates, "Gates");
        Box("gateA", {0, 0, 5}, {2, 2, 0.3f}, true)->SetLayer(kGates);
        SceneObject* b = Box("gateB", {0, 0, 10}, {2, 2, 0.3f}, true);
        b->SetLayer(kGates);
        // The second box keeps the default unit size, so centred at z 10.5 it spans 10 to 11. Its
        // near face lies behind the first box's, at 9.85, which gives the two colliders of one
        // object different hit distances.
        auto* second = b->AddBehaviour<BoxCollider>();
        second->isTrigger = true;
        second->center = {0, 0, 0.5f};
        // The wall must stay the last object created, as SeesCollidersMovedThisFrame finds it as
        // the scene's last root object.
        Box("wall", {0, 0, 20}, {4, 4, 1})->SetLayer(kGround);
    }
};

TEST(RaycastTest, MasksAndTriggerSettingsChooseWhatIsHit) {
    RayScene t;
    const int all = Physics::AllLayers, ground = 1 << kGround, gates = 1 << kGates;
    struct Case {
        int mask;
        QueryTriggerInteraction q;
        const char* first; // nullptr: no hit
        // Centre less half the depth: gateA gives 5 - 0.15 = 4.85 and the wall 20 - 0.5 = 19.5.
        float distance;
    } cases[] = {
        {all, QueryTriggerInteraction::UseGlobal, "gateA", 4.85f},
        {all, QueryTriggerInteraction::Ignore, "wall", 19.5f},
        {ground, QueryTriggerInteraction::Collide, "wall", 19.5f},
        {gates, QueryTriggerInteraction::Ignore, nullptr, 0},
        {1 << 3, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, c.mask, c.q);
        ASSERT_EQ(got, c.first != nullptr) << c.mask;
        // Without a hit there is nothing in the hit record to compare.
        if (!got) continue;
        EXPECT_EQ(hit.object->name, c.first);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    }
    // The wall's face is at 19.5, so a ray of length 19 ends short of it although the mask fits.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 19, ground));
    // The calls so far left the world's setting at its default, which lets rays hit triggers. With
    // it off, a ray that names no trigger mode passes both gates and reaches the wall.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name, "wall");
}

// The setting is turned off while the second world is current, so only that one looks past gateA.
// Going back to the first must bring back its own value along with its own scene.
TEST(RaycastTest, EachWorldKeepsItsOwnTriggerSetting) {
    RayScene one;
    RayScene two; // current now
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::queriesHitTriggers());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name, "wall");
    one.w->MakeCurrent();
    EXPECT_TRUE(Physics::queriesHitTriggers());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name, "gateA");
}

TEST(RaycastTest, RaycastAllReportsEachColliderOnceNearestFirst) {
    RayScene t;
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 30, 1 << kGates);
    ASSERT_EQ(hits.size(), 3u) << "gateB carries two colliders";
    EXPECT_EQ(hits[0].object->name, "gateA");
    EXPECT_EQ(hits[1].object->name, "gateB");
    EXPECT_EQ(hits[2].object->name, "gateB");
    EXPECT_NE(hits[1].collider, hits[2].collider);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // A length of 4 ends before gateA's face at 4.85, so the list is empty.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 4, 1 << kGates).size(), 0u);
}

TEST(RaycastTest, SeesCollidersMovedThisFrame) {
    RayScene t;
    SceneObject* wall = t.w->scenes().GetActiveScene()->GetRootObjects().back();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << kGround));
    // The step runs physics with the wall at its old place. The move after it is followed by no
    // step, so the second ray finds the face at 30 - 0.5 = 29.5 only if the query itself takes up
    // the new position.
    t.FixedSteps(1);
    wall->SetPosition({0, 0, 30});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << kGround));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3);
}

TEST(RaycastTest, ARayStartingJustAboveASurfaceHitsItAndOneStartingInsideDoesNot) {
    PhysicsTest t;
    t.Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    // Heights inside the box's collision margin (0.04) and above it, straight
    // down, on a slant like a preview segment's and nearly level.
    for (float height : {0.001f, 0.02f, 0.039f, 0.5f})
        for (Vector3 dir : {Vector3(0, -1, 0), Vector3(0, -0.6f, 0.8f), Vector3(0, -0.1f, 1)}) {
            // A slanted ray travels further than its height. From 0.5 along (0, -0.6, 0.8),
            // already of unit length, that is 0.5 / 0.6 = 0.83; along (0, -0.1, 1) it is about
            // 5.02, still within the length of 10 and above the ground box.
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, height, 0}, dir, hit, 10)) << height << " " << dir.z;
            EXPECT_NEAR(hit.point.y, 0, 1e-3);
            EXPECT_NEAR(hit.distance, height / -dir.normalized().y, 1e-3);
            EXPECT_EQ(Physics::RaycastAll({0, height, 0}, dir, 10).size(), 1u);
        }
    // From inside, and away from a surface just behind the origin: nothing.
    EXPECT_FALSE(Physics::Raycast({0, -0.2f, 0}, {0, -1, 0}, 5));
    EXPECT_FALSE(Physics::Raycast({0, 0.02f, 0}, {0, 1, 0}, 5));
    EXPECT_TRUE(Physics::RaycastAll({0, 0.02f, 0}, {0, 1, 0}, 5).empty());
}

// Each kind of shape is met where its surface is, with the surface's normal,
// whatever its object's rotation and scale, and from outside only.
TEST(RaycastTest, EveryShapeIsMetAtItsSurface) {
    // Each builder receives an object already placed at z 5, and the fixture too, because one case
    // adds a Rigidbody through it. The default sphere and capsule have a radius of 0.5, so their
    // near side is at 4.5. A capsule of height 3 is straight up to y 1 and round to its tip at
    // 1.5, which is why rays at 0.9 and 1.6 differ.
    struct Case {
        const char* what;
        void (*build)(PhysicsTest&, SceneObject&);
        Vector3 origin, direction;
        float distance; // negative: no hit
        Vector3 normal;
    } cases[] = {
        {"sphere",
         [](PhysicsTest&, SceneObject& o) { o.AddBehaviour<SphereCollider>(); },
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"sphere from inside",
         [](PhysicsTest&, SceneObject& o) { o.AddBehaviour<SphereCollider>(); },
         {0, 0, 4.8f},
         {0, 0, 1},
         -1,
         {}},
        {"sphere passed by",
         [](PhysicsTest&, SceneObject& o) { o.AddBehaviour<SphereCollider>(); },
         {0, 0.6f, 0},
         {0, 0, 1},
         -1,
         {}},
        {"upright capsule, side",
         [](PhysicsTest&, SceneObject& o) { o.AddBehaviour<CapsuleCollider>()->height = 3; },
         {0, 0.9f, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"upright capsule, round top",
         [](PhysicsTest&, SceneObject& o) { o.AddBehaviour<CapsuleCollider>()->height = 3; },
         {0, 5, 5},
         {0, -1, 0},
         3.5f,
         {0, 1, 0}},
        {"upright capsule, above its side",
         [](PhysicsTest&, SceneObject& o) { o.AddBehaviour<CapsuleCollider>()->height = 3; },
         {0, 1.6f, 0},
         {0, 0, 1},
         -1,
         {}},
        {"capsule along x, round end",
         [](PhysicsTest&, SceneObject& o) {
             auto* c = o.AddBehaviour<CapsuleCollider>();
             c->height = 3;
             // Direction 0 lays the capsule along x. Its tip is then at x = -1.5, which is 3.5
             // from an origin at -5.
             c->direction = 0;
         },
         {-5, 0, 5},
         {1, 0, 0},
         3.5f,
         {-1, 0, 0}},
        {"box turned a quarter about x",
         [](PhysicsTest&, SceneObject& o) {
             o.AddBehaviour<BoxCollider>()->size = {1, 2, 0.5f};
             // The quarter turn brings the box's y length of 2 onto z, so the near face is at 5 -
             // 1 = 4. Ignoring the rotation would give 4.75.
             o.SetRotation(Quaternion::Euler(90, 0, 0));
         },
         {0, 0, 0},
         {0, 0, 1},
         4,
         {0, 0, -1}},
        {"box turned 30 degrees about y",
         [](PhysicsTest&, SceneObject& o) {
             o.AddBehaviour<BoxCollider>();
             // Through the centre of the turned unit box, the half depth of 0.5 lengthens to 0.5 /
             // cos 30 = 0.577, so the ray meets it at about 4.423. The normal turns with the face.
             o.SetRotation(Quaternion::Euler(0, 30, 0));
         },
         {0, 0, 0},
         {0, 0, 1},
         5 - 0.5f / std::cos(0.5235988f),
         {-0.5f, 0, -0.8660254f}},
        {"box on a scaled object",
         [](PhysicsTest&, SceneObject& o) {
             o.AddBehaviour<BoxCollider>();
             // Scaling the default unit box by 2 makes its half depth 1, so the face moves from
             // 4.5 to 4.
             o.SetLocalScale({2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         4,
         {0, 0, -1}},
        {"box off its body's centre",
         [](PhysicsTest& t, SceneObject& o) {
             // The collider's centre is at z 6 while the body stays at 5, so the face is at 5.5.
             // Dropping the offset would give 4.5.
             o.AddBehaviour<BoxCollider>()->center = {0, 0, 1};
             t.Body(&o, 1, true);
         },
         {0, 0, 0},
         {0, 0, 1},
         5.5f,
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // A new world for each case leaves one shape to hit and becomes the current world for the
        // ray.
        PhysicsTest t;
        SceneObject* o = t.w->CreateObject("shape");
        o->SetPosition({0, 0, 5});
        c.build(t, *o);
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, c.direction, hit, 20);
        ASSERT_EQ(got, c.distance >= 0) << c.what;
        // RaycastAll must agree with Raycast, reporting one hit or none, and not a second one
        // where the ray leaves the shape.
        EXPECT_EQ(Physics::RaycastAll(c.origin, c.direction, 20).size(), got ? 1u : 0u) << c.what;
        if (!got) continue;
        EXPECT_EQ(hit.object, o) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.what;
        EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.normalized() * c.distance),
                    0, 1e-3)
            << c.what;
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-3) << c.what;
    }
}

// Queries go to the current world's physics, also after a world is gone and
// another takes its place, or when two take turns.
TEST(RaycastTest, QueriesFollowTheCurrentWorld) {
    // Held by pointer so that the whole world can be destroyed halfway through the test.
    auto first = std::make_unique<PhysicsTest>();
    first->Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 5));
    first.reset();
    PhysicsTest empty;
    // The destroyed world's ground must not be found here: the same ray now goes to a world
    // without colliders.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 5));
    PhysicsTest ground;
    ground.Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 5));
    empty.w->MakeCurrent();
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 5));
    ground.w->MakeCurrent();
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 5));
}

// Parses a literal and fails the test if it is malformed, so a typing slip is not mistaken for a
// refused section. It uses EXPECT because googletest's ASSERT macros cannot be used in a function
// that returns a value.
JsonDocument Doc(const char* text) {
    JsonDocument doc;
    std::string error;
    EXPECT_TRUE(doc.Parse(text, error)) << error;
    return doc;
}

TEST(LayerCollisionTest, IgnoredLayersNeitherCollideNorTrigger) {
    PhysicsTest t;
    // The names must be set before loading, since the section refers to these layers by name in
    // one pair and by number in the other.
    t.w->layers().SetName(10, "Arrow");
    t.w->layers().SetName(11, "Enemy");
    std::string error;
    JsonDocument project =
        Doc(R"({"layerCollisions": {"ignore": [["Arrow", "Enemy"], [10, 10]]}})");
    ASSERT_TRUE(t.physics.LoadLayerCollisions(project.root(), error)) << error;
    // Asked in the opposite order to the listed pair, as ignoring works both ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 11));

    SceneObject* enemy = t.Box("enemy", {0, 0, 0}, {2, 2, 2}, true);
    enemy->SetLayer(11);
    ContactLog* log = enemy->AddBehaviour<ContactLog>();
    SceneObject* arrow = t.Box("arrow", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    arrow->SetLayer(10);
    // Without gravity the arrow stays inside the enemy's box, so the two overlap through all four
    // steps.
    t.Body(arrow)->useGravity = false;
    t.FixedSteps(2);
    EXPECT_TRUE(log->events.empty());
    // Allowing the pair again while they already overlap must still report the contact, and once
    // only over two steps.
    Physics::IgnoreLayerCollision(10, 11, false);
    t.FixedSteps(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:arrow"}));
}

TEST(LayerCollisionTest, BadSectionIsRefusedAndChangesNothing) {
    PhysicsTest t;
    // A pair set beforehand shows whether a refused section has disturbed the existing settings.
    t.physics.IgnoreLayerCollision(3, 4, true);
    // In turn: a list where an object belongs, an unknown layer name, three entries in a pair, a
    // layer beyond the 32 bits of a mask, and 2^32 + 1, which would pass as layer 1 if cut to 32
    // bits.
    const char* bad[] = {
        R"({"layerCollisions": []})",
        R"({"layerCollisions": {"ignore": [["Nowhere", "Default"]]}})",
        R"({"layerCollisions": {"ignore": [[1, 2, 3]]}})",
        R"({"layerCollisions": {"ignore": [[1, 40]]}})",
        R"({"layerCollisions": {"ignore": [[1, 4294967297]]}})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(t.physics.LoadLayerCollisions(Doc(text).root(), error)) << text;
        EXPECT_NE(error.find("layerCollisions"), std::string::npos) << error;
        EXPECT_TRUE(t.physics.IsLayerCollisionIgnored(3, 4)) << text;
    }
    std::string error;
    // A project without the section is valid, unlike one whose section is malformed.
    EXPECT_TRUE(t.physics.LoadLayerCollisions(Doc("{}").root(), error));
}

} // namespace
