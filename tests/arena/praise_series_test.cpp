/*
 * Checks the praise for quick kills in two halves: the kill series in the enemy manager, which
 * decides when a praise is due, and the praise word itself, with its random choice and its grow
 * and shrink animation. The series tests report kills by hand or through arrow contacts and detect
 * a praise by its log line; the animation tests call ShowPerfect directly and sample the scale
 * frame by frame. The frame length is chosen per test so that the times of interest fall on whole
 * frames.
 */
#include "enemy_world.h"

#include "arena/Perfects.h"

#include <map>

using arena_test::ArenaWorld;
using arena_test::LevelSpec;

namespace {

// The shipped praise on a canvas, and three enemies on a platform holder.
LevelSpec PraiseLevel() {
    LevelSpec level;
    level.objects =
        R"({"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{"template": "templates/enemies/praise.json"}]},
      {"name": "Holder", "position": [0, 0, 10], "children": [
        {"template": "templates/enemies/enemy.json", "name": "A", "position": [-2, 0, 0]},
        {"template": "templates/enemies/enemy.json", "name": "B", "position": [0, 0, 0]},
        {"template": "templates/enemies/enemy.json", "name": "C", "position": [2, 0, 0]}]})";
    return level;
}

// This is a total over the whole log, so PraiseFrames compares it before and after a step to find
// the frame of a praise.
int Praises() {
    int n = 0;
    for (const LogLine& line : Log::Lines())
        if (line.message == "Show Perfect") ++n;
    return n;
}

struct PraiseWorld {
    explicit PraiseWorld(double dt) : w(PraiseLevel(), dt) {
        perfects = Perfects::instance.get();
        // One frame passes before a test starts, so frame 0 of a test is the world's second frame.
        w.tw.Step();
    }
    float Scale() const { return perfects->object().localScale().x; }
    ArenaWorld w;
    Perfects* perfects = nullptr;
};

// Kills at the given frames (counted from 0), run for `frames` frames; returns
// the frames on which a praise came up.
std::vector<int> PraiseFrames(const std::vector<int>& killFrames, int frames, double dt) {
    PraiseWorld p(dt);
    std::vector<int> shown;
    for (int frame = 0; frame < frames; ++frame) {
        // A frame listed several times reports that many kills in it, as in {10, 10, 10}.
        for (int k : killFrames)
            if (k == frame) p.w.enemies->InvokePerfectTimer(); // in the frame's physics step
        // Read after the kills are reported, so a praise counts only if the step itself brings it
        // up.
        const int before = Praises();
        p.w.tw.Step();
        if (Praises() > before) shown.push_back(frame);
    }
    return shown;
}

TEST(KillSeries, BringsOnePraiseInTheFrameOfItsThirdQuickKill) {
    // 1/64 has an exact binary form, so 64 steps add up to exactly one second and the edge between
    // 63 and 64 frames is not blurred by rounding.
    const double dt = 1.0 / 64;
    struct Case {
        const char* what;
        std::vector<int> kills; // frames
        std::vector<int> praised;
    };
    // Each kill opens the one-second window anew, so what matters is the gap to the previous kill,
    // not the length of the series: 0, 63 and 126 span almost two seconds and still count as one.
    // In the second row 166 comes 70 frames after 96, so the old series has ended and 190 is the
    // third kill of a new one.
    const Case cases[] = {
        {"0 s, 0.6 s, 1.5 s: one series", {0, 38, 96}, {96}},
        {"and a kill at 2.6 s starts a new one", {0, 38, 96, 166, 180, 190}, {96, 190}},
        {"three in one frame", {10, 10, 10}, {10}},
        {"a fourth and fifth bring nothing", {10, 10, 10, 20, 30}, {10}},
        {"a long series praises once", {0, 32, 64, 96, 128, 160, 192, 224}, {64}},
        {"63 frames apart still one series", {0, 63, 126}, {126}},
        {"64 frames (1 s) apart the window has closed", {0, 64, 128}, {}},
        {"two kills only", {0, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PraiseFrames(c.kills, 260, dt), c.praised);
    }
}

TEST(KillSeries, EndsAfterASecondWithoutAKillAndStartsIdle) {
    PraiseWorld p(1.0 / 64);
    EnemyManager& m = *p.w.enemies;
    m.InvokePerfectTimer();
    m.InvokePerfectTimer();
    m.InvokePerfectTimer();
    p.w.tw.Step();
    EXPECT_TRUE(m.perfectShown);
    EXPECT_EQ(m.killSeries, 3);
    // With the step above this makes 63 frames since the kills; the next one completes the second
    // and closes the window.
    p.w.tw.Step(62);
    EXPECT_TRUE(m.startKillTimer) << "63/64 s after the last kill";
    p.w.tw.Step();
    EXPECT_FALSE(m.startKillTimer);
    EXPECT_FALSE(m.perfectShown);
    EXPECT_EQ(m.killSeries, 0);
    // The timer is back at its full length, ready for the next series.
    EXPECT_FLOAT_EQ(m.killTimer, EnemyManager::killTime);
}

TEST(KillSeries, ThreeArrowKillsOnAPlatformShowTheWordButFinishKillsNever) {
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "at the finish" : "on a platform");
        PraiseWorld p(1.0 / 60);
        p.w.platforms->isFinish = finish;
        for (const char* name : {"Holder/A", "Holder/B", "Holder/C"}) {
            ArenaWorld::Enter(*p.w.Get<Enemy>(name), *p.w.Toucher("Arrow"));
            // Six frames are 0.1 s, so the three kills fall well inside one window and the finish
            // flag alone explains a missing praise.
            p.w.tw.Step(6);
        }
        EXPECT_EQ(Praises(), finish ? 0 : 1);
        EXPECT_EQ(p.w.enemies->finishEnemiesKilled, finish ? 3 : 0);
        if (!finish) EXPECT_GT(p.Scale(), 0) << "the word is on screen";
    }
}

TEST(Praise, PicksEachOfItsEightWordsAboutEquallyOften) {
    PraiseWorld p(1.0 / 60);
    const std::vector<std::string> words{"Nice shot", "Perfect", "Wonderful", "Awesome",
                                         "Excellent", "Amazing", "Insane",    "Fantastic"};
    EXPECT_EQ(p.perfects->_perfectWords, words);
    std::map<std::string, int> seen;
    int repeats = 0;
    std::string last;
    const int calls = 4000;
    // No frames are stepped between the calls, since the text is set by ShowPerfect itself.
    for (int i = 0; i < calls; ++i) {
        p.perfects->ShowPerfect();
        const std::string word = p.perfects->perfectText->text;
        repeats += word == last;
        last = word;
        ++seen[word];
    }
    ASSERT_EQ(seen.size(), 8u);
    // An even choice gives 500 of each word; the margin of 15 per cent accepts 425 to 575.
    for (const auto& [word, n] : seen)
        EXPECT_NEAR(n, calls / 8, calls / 8 * 0.15) << word;
    EXPECT_GT(repeats, 0) << "the same word may come twice in a row";
}

TEST(Praise, PopsWithAnElasticOvershootStaysAMomentAndShrinksAway) {
    // At 0.01 s a frame, scale[f] is the scale f hundredths of a second after the call.
    const double dt = 0.01;
    PraiseWorld p(dt);
    EXPECT_FLOAT_EQ(p.Scale(), 0) << "hidden until the first praise";
    p.perfects->ShowPerfect();
    EXPECT_FLOAT_EQ(p.Scale(), 0) << "grows from zero";
    std::vector<float> scale{0}; // scale[f]: f frames after the call
    for (int f = 1; f <= 220; ++f) {
        p.w.tw.Step();
        scale.push_back(p.Scale());
    }
    const float peak = *std::max_element(scale.begin(), scale.begin() + 40);
    EXPECT_GT(peak, 1.1f) << "out-elastic overshoots";
    EXPECT_GT(scale[5], 0.5f) << "and starts fast";
    EXPECT_NEAR(scale[100], 1, 1e-3f) << "settled at 1 s";
    EXPECT_NEAR(scale[101], 1, 1e-3f) << "shown until 1.01 s";
    EXPECT_GT(scale[110], 0.98f) << "in-out-circ starts slowly";
    // The shrink runs from 1.01 s to 2.01 s, so its middle is at 1.51 s, frame 151.
    EXPECT_NEAR(scale[151], 0.5f, 0.03f) << "halfway through the shrink";
    // Starts at 103 so that both values compared come after the shrink's start at frame 101.
    for (int f = 103; f <= 200; ++f)
        ASSERT_LT(scale[f], scale[f - 1]) << "shrinking at frame " << f;
    EXPECT_NEAR(scale[201], 0, 1e-4f) << "gone 2.01 s after the call";
}

TEST(Praise, ASecondPraiseRestartsFromZeroAndTheFirstShrinkStillComes) {
    const double dt = 0.01;
    PraiseWorld p(dt);
    p.perfects->ShowPerfect();
    p.w.tw.Step(50);
    ASSERT_GT(p.Scale(), 0.8f);
    p.perfects->ShowPerfect();
    EXPECT_FLOAT_EQ(p.Scale(), 0) << "cut off and started anew";
    p.w.tw.Step(3);
    EXPECT_GT(p.Scale(), 0.3f) << "growing at once";
    p.w.tw.Step(47); // 0.5 s after the second call: only its grow runs
    const float settled = p.Scale();
    EXPECT_NEAR(settled, 1, 0.05f);
    // The first call was 0.5 s earlier, so its shrink, due 1.01 s after it, has now run for 0.39
    // s, while the second call's own shrink is not yet due.
    p.w.tw.Step(40); // 0.9 s after it: the first call's shrink began at 0.51 s
    EXPECT_LT(p.Scale(), 0.9f) << "the earlier shrink was not stopped";
    // 210 frames after the second call, past the end of its shrink at 2.01 s.
    p.w.tw.Step(120); // past both shrinks
    EXPECT_NEAR(p.Scale(), 0, 1e-4f);
}

} // namespace
