#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/Tutorial_HoldToMove.h"
#include "ui/Tutorial_Swipe.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Kestrel::UI;

// One hint object under a canvas, with a hand, a ring and a label beneath it;
// the hint's own fields are given as JSON.
class HintTest : public ::testing::Test {
protected:
    template <class T> T* Load(const std::string& type, const std::string& fields) {
        Scene* s = w.LoadJson(R"({"objects": [
          {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}],
           "children": [
             {"name": "Hint", "behaviours": [{"type": "RectTransform"}, {"type": ")" +
                              type + R"(", )" + fields + R"(}],
              "children": [
                {"id": "hand", "name": "Hand", "behaviours": [
                   {"type": "RectTransform", "sizeDelta": [120, 120]},
                   {"type": "Image", "sprite": "Icon/Hand"}]},
                {"id": "ring", "name": "Ring", "behaviours": [
                   {"type": "RectTransform", "sizeDelta": [160, 160]},
                   {"type": "Image", "sprite": "Ring", "color": "#FF000080"}]},
                {"id": "label", "name": "Label", "behaviours": [
                   {"type": "RectTransform", "sizeDelta": [600, 80]},
                   {"type": "Text", "text": "Drag to aim"}]}]}]}]})");
        if (!s) return nullptr;
        SceneObject* canvas = s->GetRootObjects()[0];
        handObject = canvas->Find("Hint/Hand");
        hand = handObject->GetBehaviour<RectTransform>();
        handImage = handObject->GetBehaviour<Image>();
        ring = canvas->Find("Hint/Ring")->GetBehaviour<Image>();
        label = canvas->Find("Hint/Label")->GetBehaviour<Text>();
        w.Step();
        return canvas->Find("Hint")->GetBehaviour<T>();
    }
    // Runs `frames` frames, calling `sample` after each with the seconds since the start.
    template <class F> void Run(int frames, F&& sample) {
        for (int f = 1; f <= frames; ++f) {
            w.Step();
            sample(f / 60.0);
        }
    }

    TestWorld w;
    SceneObject* handObject = nullptr;
    RectTransform* hand = nullptr;
    Image* handImage = nullptr;
    Image* ring = nullptr;
    Text* label = nullptr;
};

// The first frame (1-based) at or after `from` where `pred` holds, or -1.
template <class V, class P> int FirstFrame(const std::vector<V>& trace, int from, P pred) {
    for (int f = from; f <= static_cast<int>(trace.size()); ++f)
        if (pred(trace[static_cast<size_t>(f - 1)])) return f;
    return -1;
}

struct Pose {
    float scale;
    float pivot;
};

// Press 0.25 s, sway 0.5 + 1 + 0.5 s, release 0.25 s, in that order, each step
// after the one before (a frame's gap between links); a new cycle every 3 s.
TEST_F(HintTest, HoldPressesSwaysReleasesAndRepeatsEveryThreeSeconds) {
    auto* hint = Load<Tutorial_HoldToMove>(
        "Tutorial_HoldToMove",
        R"("hand": {"ref": "hand"}, "moveTime": 1, "pressTime": 0.25, "interval": 0.5)");
    ASSERT_NE(hint, nullptr);
    hint->Play();
    std::vector<Pose> t;
    Run(60 * 7, [&](double) { t.push_back({handObject->localScale().x, hand->pivot.x}); });

    // Press: the pivot holds the middle while the hand shrinks to 0.8 in 15 frames.
    for (int f = 1; f < 15; ++f) {
        EXPECT_LT(t[f].scale, t[f - 1].scale) << f;
        EXPECT_EQ(t[f].pivot, 0.5f) << f;
    }
    const int pressed = FirstFrame(t, 1, [](Pose p) { return p.scale == 0.8f; });
    EXPECT_EQ(pressed, 15);
    // Sway right (pivot to 0), then left (to 1), then back to the middle.
    const int right = FirstFrame(t, pressed, [](Pose p) { return p.pivot == 0.0f; });
    const int left = FirstFrame(t, right, [](Pose p) { return p.pivot == 1.0f; });
    const int middle = FirstFrame(t, left, [](Pose p) { return p.pivot == 0.5f; });
    const int released = FirstFrame(t, middle, [](Pose p) { return p.scale == 1.0f; });
    EXPECT_NEAR(right, 15 + 30, 3);
    EXPECT_NEAR(left - right, 60, 3);
    EXPECT_NEAR(middle - left, 30, 3);
    EXPECT_NEAR(released - middle, 15, 3);
    // The sway eases in and out: a quarter of the way into the slide right the
    // pivot has gone 0.156 of its way, not 0.25.
    const int slideStart = FirstFrame(t, pressed, [](Pose p) { return p.pivot < 0.5f; });
    const float quarter = t[static_cast<size_t>(slideStart - 2 + 8)].pivot;
    EXPECT_NEAR(quarter, 0.5f - 0.5f * 0.15625f, 0.02f);
    // Scale held while swaying, pivot held while releasing and resting.
    for (int f = pressed; f < middle; ++f)
        EXPECT_EQ(t[static_cast<size_t>(f - 1)].scale, 0.8f) << f;
    for (int f = released; f <= 180; ++f) {
        EXPECT_EQ(t[static_cast<size_t>(f - 1)].scale, 1.0f) << f;
        EXPECT_EQ(t[static_cast<size_t>(f - 1)].pivot, 0.5f) << f;
    }
    // The next press starts at 3 s, and the one after at 6 s.
    EXPECT_EQ(FirstFrame(t, released, [](Pose p) { return p.scale < 1.0f; }), 181);
    EXPECT_EQ(FirstFrame(t, 181, [](Pose p) { return p.scale == 0.8f; }), 180 + 15);
    const int released2 = FirstFrame(t, 195, [](Pose p) { return p.scale == 1.0f; });
    EXPECT_EQ(released2 - 180, released);
    EXPECT_EQ(FirstFrame(t, released2, [](Pose p) { return p.scale < 1.0f; }), 361);
}

TEST_F(HintTest, HoldStoppedMidPressRestsThereAndPressesFromThereNextTime) {
    auto* hint = Load<Tutorial_HoldToMove>(
        "Tutorial_HoldToMove",
        R"("hand": {"ref": "hand"}, "moveTime": 1, "pressTime": 0.25, "interval": 0.5)");
    hint->Play();
    w.Step(8);
    hint->Stop();
    EXPECT_FALSE(hint->object().activeSelf());
    const float stopped = handObject->localScale().x;
    EXPECT_LT(stopped, 1.0f);
    w.Step(240);
    EXPECT_EQ(handObject->localScale().x, stopped) << "no routine outlives Stop";
    hint->Play();
    w.Step(15);
    EXPECT_EQ(handObject->localScale().x, 0.8f);
}

struct SwipeSample {
    float pivot;
    float alpha;
};

// Right and fading out for half of moveTime, back in the middle and opaque,
// left and fading out for the other half; a new pair every moveTime.
TEST_F(HintTest, SwipeSlidesRightThenLeftFadingOut) {
    auto* hint =
        Load<Tutorial_Swipe>("Tutorial_Swipe", R"("hand": {"ref": "hand"}, "moveTime": 1)");
    ASSERT_NE(hint, nullptr);
    hint->Play();
    EXPECT_EQ(hand->pivot.x, 0.5f);
    EXPECT_EQ(handImage->color.a, 1.0f);
    std::vector<SwipeSample> t;
    Run(150, [&](double) { t.push_back({hand->pivot.x, handImage->color.a}); });

    // Frame 15: a quarter through, eased; the pivot is half the alpha.
    EXPECT_NEAR(t[14].alpha, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(t[14].pivot, t[14].alpha * 0.5f);
    EXPECT_EQ(t[29].pivot, 0.0f);
    EXPECT_EQ(t[29].alpha, 0.0f);
    for (int f = 2; f <= 30; ++f)
        EXPECT_LE(t[f - 1].pivot, t[f - 2].pivot) << f;
    // Then from the middle, opaque, to the left, fading out.
    const int back = FirstFrame(t, 31, [](SwipeSample s) { return s.pivot > 0.5f; });
    EXPECT_NEAR(back, 32, 1);
    for (int f = back; f < back + 28; ++f) {
        const SwipeSample s = t[static_cast<size_t>(f - 1)];
        EXPECT_NEAR(s.alpha, 1 - (s.pivot - 0.5f) * 2, 1e-5f) << f;
    }
    // The first pair's left swipe ends at 1 s, in the frame the second pair
    // starts from the middle, opaque: one frame on it is sliding right again.
    EXPECT_EQ(t[59].pivot, 1.0f);
    EXPECT_EQ(t[59].alpha, 0.0f);
    EXPECT_NEAR(t[60].pivot, 0.5f, 0.01f);
    EXPECT_LT(t[60].pivot, 0.5f);
    EXPECT_GT(t[60].alpha, 0.99f);
    EXPECT_EQ(t[89].pivot, 0.0f);
    EXPECT_EQ(t[89].alpha, 0.0f);
}

// With moveTime 1: the hand is smallest at 1 s and back at 2 s; the ring is
// clear until 0.65 s, fully seen at 1 s and clear again at 1.35 s, and stays white.
TEST_F(HintTest, TapRingFlashesAtTheDeepestPointOfThePress) {
    auto* hint = Load<Tutorial_TapToPlay>(
        "Tutorial_TapToPlay",
        R"("hand": {"ref": "hand"}, "circle": {"ref": "ring"}, "moveTime": 1, "interval": 0.5)");
    ASSERT_NE(hint, nullptr);
    hint->Play();
    EXPECT_EQ(ring->color.r, 1.0f);
    EXPECT_EQ(ring->color.g, 1.0f);
    EXPECT_EQ(ring->color.a, 0.0f);
    std::vector<Pose> t; // scale, and the ring's alpha in `pivot`
    Run(60 * 3, [&](double) { t.push_back({handObject->localScale().x, ring->color.a}); });

    for (int f = 1; f <= 39; ++f)
        EXPECT_EQ(t[static_cast<size_t>(f - 1)].pivot, 0.0f) << f;
    EXPECT_EQ(t[29].pivot, 0.0f) << "clear at 0.5 s";
    EXPECT_GT(t[59].pivot, 0.99f) << "fully seen at 1 s";
    EXPECT_LT(t[80].pivot, 0.01f) << "clear again at 1.35 s";
    EXPECT_EQ(t[90].pivot, 0.0f);
    EXPECT_NEAR(t[59].scale, 0.9f, 1e-3f);
    EXPECT_NEAR(t[119].scale, 1.0f, 1e-3f);
    EXPECT_EQ(ring->color.r, 1.0f);
    EXPECT_EQ(ring->color.b, 1.0f);
    // The next tap starts 2.5 s after the first.
    EXPECT_EQ(t[149].scale, 1.0f);
    EXPECT_LT(t[151].scale, 1.0f);
}

TEST_F(HintTest, TypedTextStoppedHalfwayTypesOnlyThatHalfNextTime) {
    auto* hint = Load<Tutorial_TypeText>(
        "Tutorial_TypeText",
        R"("text": {"ref": "label"}, "time": 0.1, "timeType": "TimeForEachChar")");
    ASSERT_NE(hint, nullptr);
    hint->Play();
    EXPECT_EQ(label->text, "");
    std::vector<std::string> t;
    Run(36, [&](double) { t.push_back(label->text); });
    EXPECT_EQ(t[4], "");
    EXPECT_EQ(t[5], "D") << "one interval after Play";
    EXPECT_EQ(t[11], "Dr");
    EXPECT_EQ(t[29], "Drag ");
    EXPECT_EQ(t[35], "Drag t");
    hint->Stop();
    w.Step(120);
    EXPECT_EQ(label->text, "Drag t");

    hint->Play();
    EXPECT_EQ(label->text, "");
    w.Step(6 * 6);
    EXPECT_EQ(label->text, "Drag t");
    w.Step(120);
    EXPECT_EQ(label->text, "Drag t") << "only the half that was shown";
    EXPECT_TRUE(hint->object().activeSelf()) << "a finished text stays until stopped";
}

TEST_F(HintTest, TypedTextOverAFullTimeEndsThenAndTypesLettersNotBytes) {
    auto* hint = Load<Tutorial_TypeText>(
        "Tutorial_TypeText", R"("text": {"ref": "label"}, "time": 1, "timeType": "FullTime")");
    ASSERT_NE(hint, nullptr);
    label->SetText("Цель");
    hint->Play();
    std::vector<std::string> t;
    Run(70, [&](double) { t.push_back(label->text); });
    EXPECT_EQ(t[14], "Ц");
    EXPECT_EQ(t[29], "Це");
    EXPECT_EQ(t[58], "Цел");
    EXPECT_EQ(t[59], "Цель") << "the last letter `time` after Play";

    label->SetText("");
    hint->Play();
    w.Step(120);
    EXPECT_EQ(label->text, "") << "an empty text types nothing";
}

TEST_F(HintTest, AHintWithoutItsPictureShowsAndSaysWhatIsMissing) {
    auto* hint =
        Load<Tutorial_TapToPlay>("Tutorial_TapToPlay", R"("hand": {"ref": "hand"}, "moveTime": 1)");
    ASSERT_NE(hint, nullptr);
    hint->Play();
    w.Step(120);
    EXPECT_TRUE(hint->object().activeSelf());
    EXPECT_TRUE(w.LogContains(LogLevel::Warning, "has no circle"));
    EXPECT_EQ(handObject->localScale().x, 1.0f);
}

} // namespace
