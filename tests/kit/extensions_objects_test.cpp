/*
 * Checks the small helpers of Extensions: switching and parenting objects, destroying children,
 * colour alpha, layer masks and component-wise vector work. The object tests build small
 * hierarchies in a TestWorld of their own, while the vector tests need no world and compare plain
 * values.
 */
#include "kit/Extensions.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class Marker : public Behaviour {};

class ExtensionsObjects : public ::testing::Test {
protected:
    TestWorld w;
};

TEST_F(ExtensionsObjects, SetActiveAndInactiveOnObjectsAndBehaviours) {
    SceneObject* o = w->CreateObject("o");
    Marker* m = o->AddBehaviour<Marker>();
    Extensions::SetInactive(*o);
    EXPECT_FALSE(o->activeSelf());
    Extensions::SetActive(*o);
    EXPECT_TRUE(o->activeSelf());
    Extensions::SetInactive(*m);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(m->enabled()) << "the object is switched, not the behaviour";
    Extensions::SetActive(*m);
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(ExtensionsObjects, SetToParentZeroesPlacementButKeepsScale) {
    SceneObject* parent = w->CreateObject("parent");
    // The parent is moved and turned so that a child with zero local placement ends up at its
    // position and rotation, while one that kept its world placement would not.
    parent->SetPosition({5, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    SceneObject* o = w->CreateObject("o");
    o->SetPosition({1, 2, 3});
    o->SetEulerAngles({10, 20, 30});
    o->SetLocalScale({2, 3, 4});
    Extensions::SetToParent(*o, parent);
    EXPECT_EQ(o->parent(), parent);
    EXPECT_NEAR(Vector3::Distance(o->position(), {5, 0, 0}), 0, 1e-4);
    EXPECT_NEAR(Quaternion::Angle(o->rotation(), parent->rotation()), 0, 1e-2);
    EXPECT_NEAR(o->localScale().y, 3, 1e-5);
}

TEST_F(ExtensionsObjects, DestroyAllChildAndParentsCount) {
    SceneObject* root = w->CreateObject("root");
    SceneObject* a = w->CreateObject("a");
    SceneObject* b = w->CreateObject("b");
    SceneObject* c = w->CreateObject("c");
    a->SetParent(root);
    b->SetParent(root);
    c->SetParent(b);
    EXPECT_EQ(Extensions::GetParentsCount(*root), 0);
    EXPECT_EQ(Extensions::GetParentsCount(*a), 1);
    EXPECT_EQ(Extensions::GetParentsCount(*c), 2);

    // The Ref turns false once its object is destroyed, which the plain pointer c cannot show.
    Ref<SceneObject> grandchild = c;
    Extensions::DestroyAllChild(*root);
    // The checks follow a step, so they do not require that the children are gone as soon as the
    // call returns.
    w.Step();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_FALSE(grandchild) << "children go with their parent";
    // A root that has no children left is accepted as well.
    Extensions::DestroyAllChild(*root);
    w.Step();
}

TEST_F(ExtensionsObjects, WithAlphaReplacesOnlyAlpha) {
    Color c = Extensions::WithAlpha(Color(1, 0, 0, 1), 0.25f);
    EXPECT_EQ(c, Color(1, 0, 0, 0.25f));
    EXPECT_EQ(Extensions::WithAlpha(Color(0.1f, 0.2f, 0.3f, 0.4f), 2), Color(0.1f, 0.2f, 0.3f, 2))
        << "not clamped";
    EXPECT_EQ(Extensions::WithAlpha(Color::white(), -1).a, -1);
}

TEST_F(ExtensionsObjects, LayerMaskContains) {
    // Bit 31 is shifted as unsigned, because it is the sign bit of int; the finished mask is
    // negative, and layer 31 must still be found in it.
    int mask = (1 << 3) | (1 << 8) | static_cast<int>(1u << 31);
    EXPECT_TRUE(Extensions::Contains(mask, 3));
    EXPECT_TRUE(Extensions::Contains(mask, 8));
    EXPECT_TRUE(Extensions::Contains(mask, 31));
    EXPECT_FALSE(Extensions::Contains(mask, 0));
    EXPECT_FALSE(Extensions::Contains(mask, 4));
    // All bits are set in -1, so only a range check can refuse 32 and -1; shifting an int by such
    // amounts would be undefined.
    EXPECT_FALSE(Extensions::Contains(-1, 32)) << "no layer 32";
    EXPECT_FALSE(Extensions::Contains(-1, -1));
    EXPECT_TRUE(Extensions::Contains(-1, 0));
}

TEST(ExtensionsVectors, AbsAndReplacedComponents) {
    EXPECT_EQ(Extensions::Abs(Vector3(-1, 2, -0.5f)), Vector3(1, 2, 0.5f));
    Vector2 a = Extensions::Abs(Vector2(-3, -0.0f));
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(a.y, 0);
    Vector3 v(1, 2, 3);
    EXPECT_EQ(Extensions::WithX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(Extensions::WithY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(Extensions::WithZ(v, 9), Vector3(1, 2, 9));
}

TEST(ExtensionsVectors, IntegerVectors) {
    struct Case {
        float in;
        int floor, ceil, round;
    };
    // Halves round to the even neighbour: 1.5 and 2.5 both give 2, and -1.5 gives -2.
    const Case cases[] = {{1.5f, 1, 2, 2},   {2.5f, 2, 3, 2}, {-1.5f, -2, -1, -2},
                          {-0.2f, -1, 0, 0}, {3.0f, 3, 3, 3}, {0.7f, 0, 1, 1}};
    for (const Case& c : cases) {
        // The negated y swaps floor and ceiling: for 1.5, the floor of -1.5 is -2, the negative of
        // the ceiling 2. Rounding half to even is symmetric, so there only the sign changes.
        Vector3 v(c.in, -c.in, c.in);
        EXPECT_EQ(Extensions::FloorToInt(v), (Vector3Int{c.floor, -c.ceil, c.floor})) << c.in;
        EXPECT_EQ(Extensions::CeilToInt(v), (Vector3Int{c.ceil, -c.floor, c.ceil})) << c.in;
        EXPECT_EQ(Extensions::RoundToInt(v), (Vector3Int{c.round, -c.round, c.round})) << c.in;
        Vector2 u(c.in, 0);
        EXPECT_EQ(Extensions::FloorToInt(u), (Vector2Int{c.floor, 0})) << c.in;
        EXPECT_EQ(Extensions::CeilToInt(u), (Vector2Int{c.ceil, 0})) << c.in;
        EXPECT_EQ(Extensions::RoundToInt(u), (Vector2Int{c.round, 0})) << c.in;
    }
}

} // namespace
