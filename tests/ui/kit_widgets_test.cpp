/*
 * Tests the small reusable widgets, stars, progress bar and stage strip, and the text formatting
 * helpers, without the game's flow around them. Widget builds a world from JSON with one root and
 * numbered images; a test calls the behaviour's methods directly and reads the images' sprites or
 * fill back. Most case tables run on one widget, so each row starts from the state the row before
 * it left. The formatting test needs no world at all.
 */
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"
#include "ui/ProgressBar.h"
#include "ui/StageProgress.h"
#include "ui/StarsUI.h"
#include "ui/UiFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestrel::UI;

namespace {

// A world with `count` images under one root that carries `behaviour`.
struct Widget {
    // Images are named i0, i1 and so on, and the root has the id "w", so a behaviour refers to
    // them as "w/i0". The root also carries a Text for widgets that write one.
    Widget(const std::string& behaviour, int count) {
        std::string children;
        for (int i = 0; i < count; ++i)
            children +=
                std::string(i ? ", " : "") + R"({"name": "i)" + std::to_string(i) +
                R"(", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "sprite": "as designed"}]})";
        w.LoadJson(R"({"objects": [{"id": "w", "name": "Widget", "behaviours": [
            {"type": "RectTransform"}, {"type": "Text"}, )" +
                   behaviour + "], \"children\": [" + children + "]}]}");
        root = w->scenes().GetSceneAt(0)->GetRootObjects().front();
    }
    Image* image(int i) { return root->Find("i" + std::to_string(i))->GetBehaviour<Image>(); }
    // Joins the first `count` sprite names with spaces, so a whole row is compared as one string
    // such as "F F e".
    std::string Sprites(int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += (i ? " " : "") + image(i)->sprite;
        return s;
    }
    TestWorld w;
    SceneObject* root = nullptr;
};

} // namespace

// The counts go up and down on the same widget, so a star left over from the row before would
// show. Below 0 counts as none and above 3 as all.
TEST(StarsUI, FillsTheFirstCountStarsAndEmptiesTheRest) {
    Widget stars(R"({"type": "StarsUI", "starIcon": "F", "starBackgroundIcon": "e",
        "stars": [{"ref": "w/i0", "component": "Image"}, {"ref": "w/i1", "component": "Image"},
                  {"ref": "w/i2", "component": "Image"}]})",
                 3);
    StarsUI* ui = stars.root->GetBehaviour<StarsUI>();
    stars.image(1)->color = Color::red();
    struct Case {
        int count;
        const char* sprites;
    } cases[] = {{2, "F F e"}, {0, "e e e"}, {-4, "e e e"},
                 {1, "F e e"}, {3, "F F F"}, {9, "F F F"}};
    for (const Case& c : cases) {
        ui->SetCount(c.count);
        EXPECT_EQ(stars.Sprites(3), c.sprites) << "SetCount(" << c.count << ")";
    }
    EXPECT_EQ(stars.image(1)->color, Color::red()) << "only the sprite changes";
}

// The text changes within the call, while the fill takes 0.25 s, which is 15 frames. Each step
// therefore checks the text first and the fill after the time has passed.
TEST(ProgressBar, TweensTheFillOverItsDurationAndWritesThePercentage) {
    Widget bar(R"({"type": "ProgressBar", "bar": {"ref": "w/i0", "component": "Image"},
                   "text": {"ref": "w", "component": "Text"}})",
               1);
    ProgressBar* ui = bar.root->GetBehaviour<ProgressBar>();
    Image* fill = bar.image(0);
    Text* text = bar.root->GetBehaviour<Text>();
    fill->fillAmount = 0;
    ui->SetProgress(0.5f);
    EXPECT_EQ(text->text, "50 %");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0) << "the fill tweens from where it is";
    // One frame short of the end the fill must be under way but not yet at its target.
    bar.w.Step(14);
    EXPECT_GT(fill->fillAmount, 0);
    EXPECT_LT(fill->fillAmount, 0.5f) << "14 frames into 0.25 s";
    bar.w.Step();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f) << "0.25 s after the call";

    // A reset tweens as well: the text reads 0 at once and the fill needs its 0.25 s.
    ui->ResetProgress();
    EXPECT_EQ(text->text, "0 %");
    bar.w.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);

    struct Case {
        float progress;
        const char* text;
    } cases[] = {{0.125f, "12.5 %"}, {1, "100 %"}, {1.5f, "150 %"}, {-0.25f, "-25 %"}};
    // Each tween is run to its end before the next case, so the fill is compared with its final
    // value. The text is the progress times 100, so 0.125 gives "12.5 %".
    for (const Case& c : cases) {
        ui->SetProgress(c.progress);
        EXPECT_EQ(text->text, c.text);
        bar.w.StepSeconds(0.25);
        EXPECT_FLOAT_EQ(fill->fillAmount, c.progress) << "not clamped";
    }

    // With a step and a count the fill is their quotient, 3 / 4 = 0.75, but the text gets the two
    // numbers themselves.
    ui->SetProgress(3, 4);
    EXPECT_EQ(text->text, "3 %") << "the default format shows only the current step";
    bar.w.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);
    ui->format = "{0} of {1}";
    ui->SetProgress(1, 3);
    EXPECT_EQ(text->text, "1 of 3");
    bar.w.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f / 3.0f);

    // A count of 0 has no quotient. The call has to leave both text and fill as they were and log
    // an error.
    ui->SetProgress(1, 0);
    EXPECT_EQ(text->text, "1 of 3") << "no steps: refused";
    EXPECT_TRUE(bar.w.LogContains(LogLevel::Error, "a count of 0 steps"));
    bar.w.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f / 3.0f);
}

// EndStage counts from 1: ending stage n marks image n - 1 done and the next one in progress. 0, 5
// and -1 are out of range for four stages and change nothing.
TEST(StageProgress, MarksStagesDoneInProgressAndAhead) {
    std::string stages;
    for (int i = 0; i < 4; ++i)
        stages +=
            std::string(i ? ", " : "") + R"({"image": {"ref": "w/i)" + std::to_string(i) +
            R"(", "component": "Image"}, "inactiveSprite": "-", "inProgressSprite": ">", "doneSprite": "x"})";
    Widget strip(R"({"type": "StageProgress", "stages": [)" + stages + "]}", 4);
    StageProgress* ui = strip.root->GetBehaviour<StageProgress>();
    ui->ResetStages();
    EXPECT_EQ(strip.Sprites(4), "> - - -");
    // Ending stage 4 marks the last image and has no next one; the third stays in progress. Ending
    // stage 3 afterwards puts the last image back from done to in progress.
    struct Step {
        int endStage;
        const char* sprites;
    } steps[] = {{1, "x > - -"},  {2, "x x > -"}, {0, "x x > -"}, {5, "x x > -"},
                 {-1, "x x > -"}, {4, "x x > x"}, {3, "x x x >"}};
    for (const Step& s : steps) {
        ui->EndStage(s.endStage);
        EXPECT_EQ(strip.Sprites(4), s.sprites) << "EndStage(" << s.endStage << ")";
    }
    ui->ResetStages();
    EXPECT_EQ(strip.Sprites(4), "> - - -");

    // With no stages set, both calls must be harmless and leave the unrelated image alone.
    Widget empty(R"({"type": "StageProgress"})", 1);
    StageProgress* none = empty.root->GetBehaviour<StageProgress>();
    none->ResetStages();
    none->EndStage(1);
    EXPECT_EQ(empty.Sprites(1), "as designed");
}

// A placeholder without a matching argument, one that is not a number and one left open are kept
// as written. Doubled braces turn into single ones and are not filled, so "{{0}} {0}" with 5 gives
// "{0} 5".
TEST(UiFormat, FillsNumberedPlaceholdersAndKeepsTheRest) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* want;
    } cases[] = {
        {"Level {0}", {"7"}, "Level 7"},
        {"{1}/{0}", {"a", "b"}, "b/a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{{0}} {0}", {"5"}, "{0} 5"},
        {"{2} left", {"1"}, "{2} left"},
        {"{x} {0", {"1"}, "{x} {0"},
        {"", {"1"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatComposite(c.format, c.args), c.want) << c.format;
    // Whole numbers are written without a decimal point, others with the digits they need.
    EXPECT_EQ(FormatFloat(50), "50");
    EXPECT_EQ(FormatFloat(12.5f), "12.5");
    EXPECT_EQ(FormatFloat(0.1f * 100), "10");
}
