/*
 * Checks how a Text component breaks, aligns and sizes its lines, and what it does without a
 * canvas. The layout tests call ComputeLayout directly with a box and a scale, so they need
 * neither a canvas nor a step; the label test goes through Step instead.
 */
#include "platform/render/Render.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class UiText : public ::testing::Test {
protected:
    void SetUp() override {
        UiEventSystem::Ensure(tw.world());
        text = tw->CreateObject("Label")->AddBehaviour<Text>();
    }
    TestWorld tw;
    Text* text = nullptr;
};

TEST_F(UiText, WrapsAtTheWidthAndAlignsInNinePositions) {
    text->text = "one two three four five six";
    text->fontSize = 40;
    const UiRect box{100, 100, 260, 400};
    Text::Layout l = text->ComputeLayout(box, 1);
    ASSERT_GE(l.lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        joined += (i ? " " : "") + l.lines[i];
        EXPECT_LE(l.lineX[i] - box.x, 1 + box.width);
    }
    // Joining with single spaces gives back the source only if wrapping breaks at spaces and loses
    // or repeats no word.
    EXPECT_EQ(joined, text->text);
    // Upper left starts at the box's left edge under its top; lower right ends at the right.
    text->alignment = TextAlign::UpperLeft;
    l = text->ComputeLayout(box, 1);
    EXPECT_FLOAT_EQ(l.lineX[0], box.x);
    EXPECT_LT(l.baseline[0], box.y + box.height);
    // The box's top is at 500, so the first baseline must lie between 460 and 500, within one font
    // size of the top.
    EXPECT_GT(l.baseline[0], box.y + box.height - 40);
    text->alignment = TextAlign::LowerRight;
    l = text->ComputeLayout(box, 1);
    EXPECT_GT(l.baseline.back(), box.y);
    EXPECT_LT(l.baseline.back(), box.y + 40);
    EXPECT_GT(l.lineX.back(), box.x);
}

TEST_F(UiText, BestFitShrinksUntilTheTextFits) {
    text->text = "A rather long line of words";
    text->fontSize = 80;
    text->wrap = false;
    text->bestFit = true;
    text->minSize = 12;
    const UiRect box{0, 0, 300, 100};
    const Text::Layout fit = text->ComputeLayout(box, 1);
    EXPECT_LT(fit.size, 80);
    EXPECT_GE(fit.size, 12);
    // One size up would not fit the width any more.
    text->bestFit = false;
    // With best fit off, this size is used as it stands. An overlong centred line sticks out on
    // both sides, so its start falls left of the box.
    text->fontSize = fit.size + 1;
    const Text::Layout bigger = text->ComputeLayout(box, 1);
    ASSERT_EQ(bigger.lines.size(), 1u);
    EXPECT_LT(bigger.lineX[0], box.x); // centred and wider than the box
    EXPECT_GE(fit.lineX[0], box.x - 0.5f);
    // Neither 20 x 10 pixels nor the text leaves room for size 12, yet the minimum wins over
    // fitting.
    text->fontSize = 12;
    text->bestFit = true;
    text->minSize = 12;
    EXPECT_FLOAT_EQ(text->ComputeLayout({0, 0, 20, 10}, 1).size, 12); // never below minSize
}

TEST_F(UiText, OutsideACanvasTheTextIsASceneLabel) {
    text->text = "Boss 12";
    text->fontSize = 1.5f;
    text->color = Color(1, 0, 0, 1);
    tw.Step();
    TextLabel* label = text->object().GetBehaviour<TextLabel>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Boss 12");
    EXPECT_FLOAT_EQ(label->fontSize, 1.5f);
    // The same label pointer is read after the change, so the existing label must be updated in
    // the next step, not replaced.
    text->SetText("Boss 11");
    tw.Step();
    EXPECT_EQ(label->text, "Boss 11");
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
}

} // namespace
