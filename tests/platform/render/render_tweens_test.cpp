/*
 * Checks that a material colour tween reaches its end value, alpha included, and that destroying
 * its renderer removes the tween without calling OnComplete.
 */
#include "platform/render/Render.h"
#include "platform/render/RenderTweens.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderTweens, MaterialColourMovesToItsEndAndStopsWithItsRenderer) {
    TestWorld w(1, 0.1);
    TweenSystem::Ensure(w.world());
    MeshRenderer* r = w->CreateObject("cube")->AddBehaviour<MeshRenderer>();
    r->SetColor(Color::black());
    RenderTweens::MaterialColor(*r, Color(1, 0, 0, 0.5f), 1).SetEase(Ease::Linear);
    w.Step(5);
    // Five steps of 0.1 are half the duration of 1, so red is near 0.5 and alpha halfway from 1 to
    // 0.5.
    EXPECT_NEAR(r->material().color.r, 0.5f, 0.11f);
    EXPECT_NEAR(r->material().color.a, 0.75f, 0.06f);
    w.Step(10);
    EXPECT_FLOAT_EQ(r->material().color.r, 1);
    EXPECT_FLOAT_EQ(r->material().color.a, 0.5f);

    // A tween on a renderer that goes away ends quietly.
    Tween t = RenderTweens::MaterialColor(*r, Color::blue(), 1);
    bool completed = false;
    t.OnComplete([&] { completed = true; });
    Destroy(r->object());
    w.Step(3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenSystem::Ensure(w.world()).ActiveCount(), 0);
}

} // namespace
