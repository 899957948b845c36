/*
 * Drives a floating joystick, a number input field and UI tweens the way a player or game code
 * would, then reads the components back. Scenes come from inline JSON through Load, which returns
 * the canvas, and the tests find their components by path below it. Pointer, key and text input is
 * given to the test world before a Step and its effect checked after one, so a dropped Step leaves
 * the assertions looking at the earlier state. Screen points have y pointing up, with (360, 640)
 * at the centre.
 */
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the world, with its scene and input, does not
// carry over from one test to the next.
class UiControls : public ::testing::Test {
protected:
    void SetUp() override { UiEventSystem::Ensure(tw.world()); }
    // Returns the first root object, so the JSON must list the canvas first. The step comes before
    // the return so that tests start from a scene that has already been through a frame.
    SceneObject* Load(const std::string& json) {
        tw.LoadJson(json);
        SceneObject* root = tw->scenes().GetActiveScene()->GetRootObjects().front();
        tw.Step();
        return root;
    }
    TestWorld tw;
};

TEST_F(UiControls, FloatingJoystickAppearsUnderTheFingerAndClampsItsHandle) {
    // The area's anchors span the full width and the lower half, so presses with y below 640
    // belong to it. Its image has alpha 0, which shows nothing but still takes the pointer.
    SceneObject* canvas = Load(R"({"objects": [{"name": "Canvas", "behaviours": [
        {"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"id": "area", "name": "Area", "behaviours": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [1, 1, 1, 0]},
          {"type": "FloatingJoystick", "background": {"ref": "area/Background", "component": "RectTransform"},
           "handle": {"ref": "area/Background/Handle", "component": "RectTransform"}}],
         "children": [{"name": "Background", "behaviours": [
            {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image", "sprite": "Ring"}],
           "children": [{"name": "Handle", "behaviours": [
              {"type": "RectTransform", "sizeDelta": [80, 80]},
              {"type": "Image", "sprite": "Circle"}]}]}]}]}]})");
    auto* stick = canvas->Find("Area")->GetBehaviour<FloatingJoystick>();
    SceneObject* background = canvas->Find("Area/Background");
    auto* handle = canvas->Find("Area/Background/Handle")->GetBehaviour<RectTransform>();
    ASSERT_TRUE(stick && background && handle);
    EXPECT_FALSE(background->activeSelf());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));

    const Vector2 press(300, 500);
    tw.PointerDown(press);
    tw.Step();
    EXPECT_TRUE(background->activeSelf());
    const UiRect bg = background->GetBehaviour<RectTransform>()->screenRect();
    EXPECT_NEAR(bg.center().x, press.x, 0.01f);
    EXPECT_NEAR(bg.center().y, press.y, 0.01f);
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));

    // Offsets are pixels from the press, and the radius is half the 200-unit background, so 100.
    // Offset (300, 400) is 500 long: dividing by that length gives (0.6, 0.8) and the handle stops
    // at (60, 80). Inside the rim the offset is divided by 100.
    struct Case {
        Vector2 offset, direction;
    } cases[] = {
        {{50, 0}, {0.5f, 0}},       // half the radius
        {{100, 0}, {1, 0}},         // the rim
        {{300, 400}, {0.6f, 0.8f}}, // beyond the rim: clamped, same way
        {{-30, -40}, {-0.3f, -0.4f}}, {{0, -1000}, {0, -1}},
    };
    // The cases run as one drag without a release, so they also show that the direction is
    // measured from the press point and not added up from move to move.
    for (const Case& c : cases) {
        tw.PointerMove(press + c.offset);
        tw.Step();
        const Vector2 d = stick->Direction();
        EXPECT_NEAR(d.x, c.direction.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(d.y, c.direction.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(d.magnitude(), 1.0001f);
        EXPECT_NEAR(handle->anchoredPosition.x, c.direction.x * 100, 0.01f);
        EXPECT_NEAR(handle->anchoredPosition.y, c.direction.y * 100, 0.01f);
    }
    tw.PointerUp(press);
    tw.Step();
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_FALSE(background->activeSelf());
    // Outside its area (the upper half) the joystick is not touched.
    tw.PointerDown({300, 1000});
    tw.Step();
    // Had the stick taken this press, a move of 100 pixels would give (1, 0), so the zero below
    // does not come from a handle at rest.
    tw.PointerMove({400, 1000});
    tw.Step();
    EXPECT_FALSE(stick->isTouched());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

TEST_F(UiControls, InputFieldTakesWholeNumbersAndSubmitsOnReturn) {
    SceneObject* canvas = Load(R"({"objects": [{"name": "Canvas", "behaviours": [
        {"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"id": "field", "name": "Field", "behaviours": [
          {"type": "RectTransform", "sizeDelta": [400, 80]}, {"type": "Image"},
          {"type": "InputField", "contentType": "IntegerNumber",
           "textComponent": {"ref": "field/Text", "component": "Text"},
           "placeholder": {"ref": "field/Hint", "component": "Text"}}],
         "children": [
          {"name": "Text", "behaviours": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text"}]},
          {"name": "Hint", "behaviours": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": "Level"}]}]}]}]})");
    auto* field = canvas->Find("Field")->GetBehaviour<InputField>();
    auto* text = canvas->Find("Field/Text")->GetBehaviour<Text>();
    auto* hint = canvas->Find("Field/Hint")->GetBehaviour<Text>();
    std::string submitted = "none";
    field->onSubmit += [&](const std::string& s) { submitted = s; };

    auto type = [&](const std::string& s) {
        Input::Of(tw.world()).AddText(s);
        tw.Step();
    };
    type("5");
    EXPECT_EQ(field->text, ""); // not focused yet
    // The field covers x 160 to 560 and y 600 to 680, so this tap lands inside it, while the press
    // at (50, 50) further down misses it.
    tw.PointerDown({360, 640});
    tw.Step();
    tw.PointerUp({360, 640});
    tw.Step();
    ASSERT_TRUE(field->isFocused());
    // Letters and the space are dropped and the rest kept in order, leaving -12. The next call
    // adds to that text, where a minus would no longer be first, so only the 3 goes in.
    type("-1a2 b");
    EXPECT_EQ(field->text, "-12");
    type("-3");
    EXPECT_EQ(field->text, "-123"); // a sign only first
    EXPECT_EQ(text->text, "-123");
    EXPECT_FALSE(hint->enabled());
    tw.KeyDown(Key::Backspace);
    tw.Step();
    tw.KeyUp(Key::Backspace);
    tw.Step();
    EXPECT_EQ(field->text, "-12");
    // Return submits the text and also ends the focus, which is why the field is tapped again
    // below.
    tw.KeyDown(Key::Return);
    tw.Step();
    tw.KeyUp(Key::Return);
    EXPECT_EQ(submitted, "-12");
    EXPECT_FALSE(field->isFocused());
    // Focused again, a press elsewhere ends editing.
    tw.PointerDown({360, 640});
    tw.Step();
    tw.PointerUp({360, 640});
    tw.Step();
    EXPECT_TRUE(field->isFocused());
    tw.PointerDown({50, 50});
    tw.Step();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiControls, TweensFadeGroupsAndGraphicsAndFillImages) {
    SceneObject* canvas = Load(R"({"objects": [{"name": "Canvas", "behaviours": [
        {"type": "Canvas"}, {"type": "RectTransform"}, {"type": "CanvasGroup"}], "children": [
        {"name": "Bar", "behaviours": [{"type": "RectTransform"},
          {"type": "Image", "fillAmount": 0}]}]}]})");
    TweenSystem::Ensure(tw.world());
    auto* group = canvas->GetBehaviour<CanvasGroup>();
    auto* bar = canvas->Find("Bar")->GetBehaviour<Image>();
    // With linear easing, 0.25 s of 0.5 s is half-way: the group goes from 1 to 0.5, the fill from
    // 0 to 0.5 and the bar's alpha from 1 to 0.6.
    UiTweens::Fade(*group, 0, 0.5f).SetEase(Ease::Linear);
    UiTweens::FadeGraphic(*bar, 0.2f, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fill(*bar, 1, 0.5f).SetEase(Ease::Linear);
    tw.StepSeconds(0.25);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
    EXPECT_NEAR(bar->color.a, 0.6f, 0.05f);
    // This brings the total to 0.75 s, past the end of the tweens, so they must rest exactly on
    // their targets and not overshoot.
    tw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
    EXPECT_FLOAT_EQ(bar->color.a, 0.2f);
}

} // namespace
