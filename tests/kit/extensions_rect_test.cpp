/*
 * Checks how Extensions finds an object's RectTransform and how its four side setters move the
 * edges of a stretched rectangle. The setters are run as a table on one shared rectangle, so each
 * row starts from the state that the rows before it left.
 */
#include "kit/Extensions.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct Probe : Behaviour {};

TEST(RectExtensions, FindsTheRectangleOfTheObject) {
    TestWorld w;
    SceneObject* o = w->CreateObject("panel");
    Probe* probe = o->AddBehaviour<Probe>();
    // The lookup gives null while the object has no RectTransform, and finds it once one is added
    // beside the probe.
    EXPECT_EQ(Extensions::GetRectTransform(*probe), nullptr);
    RectTransform* rect = o->AddBehaviour<RectTransform>();
    EXPECT_EQ(Extensions::GetRectTransform(*probe), rect);
}

// A stretched rectangle with a pivot off centre: setting a side moves that
// edge only, whatever the pivot.
TEST(RectExtensions, EachSideMovesOnlyItsOwnEdge) {
    TestWorld w;
    RectTransform* r = w->CreateObject("panel")->AddBehaviour<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->pivot = {0.25f, 0.75f};
    r->anchoredPosition = {0, 0};
    r->sizeDelta = {0, 0};
    struct Case {
        RectTransform& (*set)(RectTransform&, float);
        float value;
        Vector2 offsetMin, offsetMax;
    };
    // Values are insets, positive towards the inside, so a right inset of 30 is an offsetMax.x of
    // -30. Rows build on each other: reordering them, or adding one in the middle, changes the
    // expected offsets after it.
    const Case cases[] = {
        {Extensions::SetLeft, 10, {10, 0}, {0, 0}},
        {Extensions::SetBottom, 20, {10, 20}, {0, 0}},
        {Extensions::SetRight, 30, {10, 20}, {-30, 0}},
        {Extensions::SetTop, 40, {10, 20}, {-30, -40}},
        {Extensions::SetLeft, -5, {-5, 20}, {-30, -40}},
    };
    for (const Case& c : cases) {
        // A setter returns the rectangle it was given, which allows calls to be chained.
        EXPECT_EQ(&c.set(*r, c.value), r);
        EXPECT_NEAR(r->offsetMin().x, c.offsetMin.x, 1e-4f);
        EXPECT_NEAR(r->offsetMin().y, c.offsetMin.y, 1e-4f);
        EXPECT_NEAR(r->offsetMax().x, c.offsetMax.x, 1e-4f);
        EXPECT_NEAR(r->offsetMax().y, c.offsetMax.y, 1e-4f);
    }
    // Insets of -5 + 30 and 20 + 40 leave a rectangle 25 and 60 units smaller.
    EXPECT_NEAR(r->sizeDelta.x, -25, 1e-4f);
    EXPECT_NEAR(r->sizeDelta.y, -60, 1e-4f);
}

} // namespace
