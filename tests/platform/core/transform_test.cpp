/*
 * Checks rotations, parent and child placement, child order and behaviour lookup on scene objects.
 * Each test gets a fresh world from the fixture and builds a small hierarchy in it. The expected
 * positions and directions are worked out by hand and compared with a tolerance, since rotations
 * leave float rounding behind. No test steps a frame: the changes must be visible at once.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    TestWorld w;
};

TEST_F(TransformTest, EulerAnglesFollowTheGameConvention) {
    SceneObject* o = w->CreateObject("o");
    o->SetLocalEulerAngles({-30, 0, 0});
    // The sine of 30 degrees is 0.5, so 0.49 leaves room for rounding.
    EXPECT_GT(o->forward().y, 0.49f) << "a negative x angle pitches the forward direction up";
    o->SetLocalEulerAngles({0, 90, 0});
    ExpectNear(o->forward(), {1, 0, 0}); // a positive y angle turns right
    // z first, then x, then y, about the parent's axes.
    o->SetLocalEulerAngles({90, 90, 0});
    // The pitch turns forward straight down, and the yaw cannot move a vertical vector. With the
    // yaw first, forward would end at (1, 0, 0) instead.
    ExpectNear(o->forward(), {0, -1, 0});
    ExpectNear(o->up(), {1, 0, 0});
    o->SetLocalEulerAngles({0, 90, 90});
    ExpectNear(o->right(), {0, 1, 0}); // the roll is applied before the yaw
    ExpectNear(o->forward(), {1, 0, 0});
}

TEST_F(TransformTest, ChildrenFollowTheirParent) {
    SceneObject* parent = w->CreateObject("parent");
    SceneObject* child = w->CreateObject("child");
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 2});
    parent->SetPosition({1, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    // The local (0, 0, 2) is scaled to (0, 0, 4), turned by the yaw to (4, 0, 0) and moved by the
    // parent's position to (5, 0, 0).
    ExpectNear(child->position(), {5, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->InverseTransformPoint(child->position()), {0, 0, 0});
    ExpectNear(parent->InverseTransformPoint({5, 0, 0}), {0, 0, 2});
    child->SetPosition({1, 0, 4});
    // Going back, (1, 0, 4) less the parent's position is (0, 0, 4). Undoing the yaw gives (-4, 0,
    // 0), and dividing by the scale gives (-2, 0, 0).
    ExpectNear(child->localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    SceneObject* a = w->CreateObject("a");
    a->SetPosition({10, 0, 0});
    a->SetEulerAngles({0, 90, 0});
    SceneObject* o = w->CreateObject("o");
    o->SetPosition({0, 1, 0});
    o->SetParent(a, true);
    ExpectNear(o->position(), {0, 1, 0});
    ExpectNear(o->forward(), {0, 0, 1});
    Vector3 underA = o->localPosition();
    // The offset from a is (-10, 1, 0), and undoing the 90 degree yaw turns its x into z.
    ExpectNear(underA, {0, 1, -10});
    o->SetParent(nullptr, false);
    // Passing false keeps the local values, so without a parent they become the world position.
    ExpectNear(o->position(), underA);
    o->SetParent(a, false);
    ExpectNear(o->localPosition(), underA);
    ExpectNear(o->position(), a->TransformPoint(underA));
}

TEST_F(TransformTest, ChildOrderAndFind) {
    SceneObject* root = w->CreateObject("root");
    std::vector<SceneObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(w->CreateObject(n));
        kids.back()->SetParent(root);
    }
    SceneObject* deep = w->CreateObject("deep");
    deep->SetParent(kids[1]);
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(kids[2]->GetSiblingIndex(), 2);
    // The order is now c, a, b; the others move back by one.
    kids[2]->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), kids[2]);
    EXPECT_EQ(root->GetChild(1), kids[0]);
    EXPECT_EQ(root->Find("b/deep"), deep);
    EXPECT_EQ(root->Find("b/none"), nullptr);
    EXPECT_EQ(root->GetChild(7), nullptr);
    // An object that already has a parent leaves it and is appended after the new parent's
    // children, here at index 3.
    deep->SetParent(root);
    EXPECT_EQ(root->GetChild(3), deep);
    // deep is a child of root, so this would close a loop. The call is refused with a logged error
    // and root keeps its place.
    root->SetParent(deep);
    EXPECT_TRUE(w.LogContains(LogLevel::Error, "child of itself"));
    EXPECT_EQ(root->parent(), nullptr);
}

struct Marker : Behaviour {};
struct OtherMarker : Behaviour {};

TEST_F(TransformTest, FindsBehavioursOnSelfChildrenAndParents) {
    SceneObject* root = w->CreateObject("root");
    SceneObject* mid = w->CreateObject("mid");
    SceneObject* leaf = w->CreateObject("leaf");
    mid->SetParent(root);
    leaf->SetParent(mid);
    Marker* onLeaf = leaf->AddBehaviour<Marker>();
    OtherMarker* onRoot = root->AddBehaviour<OtherMarker>();
    EXPECT_EQ(root->GetBehaviour<Marker>(), nullptr);
    EXPECT_EQ(root->GetBehaviourInChildren<Marker>(), onLeaf);
    EXPECT_EQ(leaf->GetBehaviourInParent<OtherMarker>(), onRoot);
    // The search towards the parents begins at the object itself.
    EXPECT_EQ(leaf->GetBehaviourInParent<Marker>(), onLeaf);
    // leaf is still active itself but not in the hierarchy, which is enough to hide it from a
    // search that does not ask for inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetBehaviourInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetBehaviourInChildren<Marker>(true), onLeaf);
    // Asking for the base class matches both markers, the one on root itself included.
    EXPECT_EQ(root->GetBehavioursInChildren<Behaviour>(true).size(), 2u);
}

} // namespace
