/*
 * Draws a difficulty report as two panels, win rate above and median game seconds below, over the
 * same range of levels. Axis turns a level into an x and Panel turns a value into a y, so grid,
 * bands and lines agree on where things lie. The order of drawing is the layering: frame and grid,
 * then the target band, then the skills' lines on top. The canvas needs its font loaded
 * beforehand, because text is measured to lay out the legend and the band labels.
 */
#include "tools/DifficultyPlot.h"

#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "tools/PlotCanvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using Align = PlotCanvas::Align;

const Color kBackground{1, 1, 1, 1};
const Color kPanel{0.975f, 0.975f, 0.98f, 1};
const Color kGrid{0.86f, 0.86f, 0.88f, 1};
const Color kAxis{0.35f, 0.35f, 0.38f, 1};
const Color kText{0.13f, 0.13f, 0.15f, 1};
const Color kQuiet{0.45f, 0.45f, 0.5f, 1};
// Mostly transparent, so the grid drawn before it shows through.
const Color kBand{0.2f, 0.65f, 0.35f, 0.13f};
const Color kBandText{0.15f, 0.5f, 0.25f, 1};

constexpr float kLeft = 120, kRight = kPlotWidth - 50;
constexpr float kTextSize = 20, kTitleSize = 30;

// The skills' colours: the three shipped ones by name, any other in turn.
Color SkillColor(const std::string& skill, size_t index) {
    if (skill == "expert") return {0.13f, 0.38f, 0.78f, 1};
    if (skill == "casual") return {0.9f, 0.45f, 0.1f, 1};
    if (skill == "novice") return {0.78f, 0.12f, 0.25f, 1};
    const Color others[] = {{0.2f, 0.6f, 0.5f, 1}, {0.5f, 0.25f, 0.75f, 1}, {0.4f, 0.4f, 0.4f, 1}};
    // `index` is the skill's place in the report, so the legend and the lines must pass the same
    // one to agree on a colour. The three colours repeat: places 0 and 3 look alike.
    return others[index % 3];
}

std::string Number(double value) {
    return std::to_string(int(std::lround(value)));
}

// One panel: its frame on the canvas and its value range.
struct Panel {
    float top, bottom;
    double high; // the value at the top (the bottom is 0)
    float Y(double value) const {
        // y grows downwards, so a larger value is subtracted from the bottom. In a panel from 120
        // to 520 with high 100, the value 75 lands at 520 - 0.75 * 400 = 220. Values outside the
        // range are held at the edge; `high` must be above 0.
        return bottom - float(std::clamp(value / high, 0.0, 1.0)) * (bottom - top);
    }
};

struct Axis {
    int first, last;
    float X(int level) const {
        const float count = float(last - first + 1);
        // Each level owns an equal slot and sits in its middle, so a range of one level is drawn
        // at the centre and the first point keeps off the axis.
        return kLeft + (float(level - first) + 0.5f) * (kRight - kLeft) / count;
    }
};

// The level numbers that get a label under the panels.
std::vector<int> LabelledLevels(int first, int last) {
    // Multiples of the step are labelled, and the first level too if the next multiple is at least
    // half a step away. Levels 1-100 have step 5: 1 is labelled, being 4 short of 5. In 4-103 the
    // 4 is left out, as its label would crowd the 5.
    const int step = LevelLabelStep(last - first + 1);
    std::vector<int> levels;
    for (int level = first; level <= last; ++level)
        if (level % step == 0 || (level == first && (step - level % step) * 2 >= step))
            levels.push_back(level);
    return levels;
}

void DrawFrame(PlotCanvas& c, const Panel& p, const Axis& axis, const std::string& title,
               double gridStep, const std::string& unit) {
    // Comes first, since it would paint over the grid.
    c.FillRect(kLeft, p.top, kRight, p.bottom, kPanel);
    for (int level : LabelledLevels(axis.first, axis.last)) {
        const float x = axis.X(level);
        c.Line(x, p.top, x, p.bottom, 1, kGrid.WithAlpha(0.6f));
        c.Line(x, p.bottom, x, p.bottom + 6, 1.5f, kAxis);
        c.Text(std::to_string(level), x, p.bottom + 28, kTextSize, kText, Align::Centre);
    }
    // The small slack keeps the top line should repeated adding overshoot `high` by a rounding
    // error.
    for (double v = 0; v <= p.high + 1e-9; v += gridStep) {
        const float y = p.Y(v);
        c.Line(kLeft, y, kRight, y, 1, kGrid);
        c.Text(Number(v) + unit, kLeft - 12, y + 7, kTextSize, kText, Align::Right);
    }
    c.Line(kLeft, p.bottom, kRight, p.bottom, 1.5f, kAxis);
    c.Line(kLeft, p.top, kLeft, p.bottom, 1.5f, kAxis);
    c.Text(title, kLeft, p.top - 14, 24, kText);
}

// The band across the panel, named above the panel's right end where no line runs.
void DrawBand(PlotCanvas& c, const Panel& p, double low, double high, const std::string& label) {
    // The high value comes first because it has the smaller y. Starting one unit in leaves the
    // value axis uncovered.
    c.FillRect(kLeft + 1, p.Y(high), kRight, p.Y(low), kBand);
    const float width = c.TextWidth(label, 20);
    c.Text(label, kRight, p.top - 14, 20, kBandText, Align::Right);
    // A swatch 24 wide that ends 10 before the label, less transparent than the band so that it is
    // visible at this size.
    c.FillRect(kRight - width - 34, p.top - 32, kRight - width - 10, p.top - 14,
               kBand.WithAlpha(0.45f));
}

// A skill's line through the levels that have a value; a level without one
// (skipped by the cycle, or with no play that gave a result) breaks it.
void DrawSeries(PlotCanvas& c, const DifficultyReport& report, const Axis& axis, const Panel& p,
                const std::string& skill, Color color,
                const std::function<std::optional<double>(const SkillFigures&)>& value) {
    const int count = report.last - report.first + 1;
    // Long ranges put the points close together, so lines get thinner above 60 levels and dots are
    // dropped above 40.
    const float thickness = count <= 60 ? 3.0f : 2.0f;
    const float dot = count <= 40 ? 5.0f : 0.0f;
    std::optional<int> lastLevel;
    float lastX = 0, lastY = 0;
    // Relies on a skill's rows coming in rising level order, because a point is joined just to the
    // one before it.
    for (const SkillFigures& f : report.rows) {
        if (f.skill != skill) continue;
        const std::optional<double> v = value(f);
        if (!v) {
            lastLevel.reset();
            continue;
        }
        const float x = axis.X(f.level), y = p.Y(*v);
        // Only neighbouring levels are joined: with values at 11, 12 and 14, a line runs from 11
        // to 12 and 14 starts a new piece.
        if (lastLevel && *lastLevel == f.level - 1) c.Line(lastX, lastY, x, y, thickness, color);
        if (dot > 0) c.Disc(x, y, dot, color);
        // Marks the start of each piece, so a lone level without neighbours can be seen even when
        // dots are off.
        if (!lastLevel || *lastLevel != f.level - 1) c.Disc(x, y, thickness, color);
        lastLevel = f.level;
        lastX = x;
        lastY = y;
    }
}

void DrawLegend(PlotCanvas& c, const DifficultyReport& report) {
    float x = kRight;
    const float y = 52;
    // Laid out from the right edge leftwards, hence last skill first, so it reads in the report's
    // order. Testing before the decrement ends the loop at 0 without wrapping the unsigned index.
    for (size_t i = report.skills.size(); i-- > 0;) {
        const std::string& skill = report.skills[i];
        const float width = c.TextWidth(skill, 22);
        x -= width;
        c.Text(skill, x, y, 22, kText);
        const Color color = SkillColor(skill, i);
        c.Line(x - 46, y - 7, x - 12, y - 7, 3, color);
        // The disc sits at the middle of the 34 wide line, as on the plotted lines.
        c.Disc(x - 29, y - 7, 5, color);
        x -= 46 + 28;
    }
}

// "13, 25, 37 and 3 more".
std::string SkippedList(const std::vector<int>& skipped) {
    std::string text;
    // Ten skipped numbers give eight of them "and 2 more", which keeps the note short.
    const size_t shown = std::min<size_t>(skipped.size(), 8);
    for (size_t i = 0; i < shown; ++i)
        text += (i ? ", " : "") + std::to_string(skipped[i]);
    if (skipped.size() > shown) text += " and " + std::to_string(skipped.size() - shown) + " more";
    return text;
}

} // namespace

int LevelLabelStep(int count) {
    const int steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
    // Takes the smallest step that leaves about 25 labels or fewer: 100 levels give 50 with step 2
    // and 20 with step 5, so 5.
    for (int step : steps)
        if (count / step <= 25) return step;
    // Past the table the step grows in thousands: 60000 levels give (2 + 1) * 1000 = 3000, so 20
    // labels.
    return (count / 25000 + 1) * 1000;
}

void DrawDifficultyPlot(const DifficultyReport& report, PlotCanvas& c) {
    const Axis axis{report.first, report.last};
    c.Text("Levels " + std::to_string(report.first) + "-" + std::to_string(report.last) + ": " +
               std::to_string(report.runs) + (report.runs == 1 ? " play" : " plays") +
               " per level and skill",
           kLeft, 52, kTitleSize, kText);
    DrawLegend(c, report);

    const Panel wins{120, 520, 100};
    DrawFrame(c, wins, axis, "win rate", 20, "%");
    DrawBand(c, wins, 55, 85, "casual win rate aimed at: 55-85%");
    double longest = 0;
    for (const SkillFigures& f : report.rows)
        longest = std::max(longest, f.secondsMedian.value_or(0));
    // Rounded up to a multiple of 30 and never below 90, so the 20-60 band fits and the panel has
    // a range even without values. A longest median of 100 gives 120 with a grid of 10; 130 gives
    // 150 with a grid of 30.
    const double high = std::max(90.0, std::ceil(longest / 30) * 30);
    const Panel seconds{650, 1000, high};
    DrawFrame(c, seconds, axis, "game seconds (median of the plays)", high <= 120 ? 10 : 30, "");
    DrawBand(c, seconds, 20, 60, "pace aimed at: 20-60 s");

    for (size_t i = 0; i < report.skills.size(); ++i) {
        const std::string& skill = report.skills[i];
        const Color color = SkillColor(skill, i);
        DrawSeries(c, report, axis, wins, skill, color,
                   [](const SkillFigures& f) -> std::optional<double> {
                       // Without plays there is no rate: the line breaks here instead of falling
                       // to 0%.
                       if (f.plays == 0) return std::nullopt;
                       return f.winRate * 100;
                   });
        DrawSeries(c, report, axis, seconds, skill, color,
                   [](const SkillFigures& f) { return f.secondsMedian; });
    }
    c.Text("level", (kLeft + kRight) / 2, seconds.bottom + 62, 22, kText, Align::Centre);
    if (!report.skipped.empty())
        c.Text("not played, skipped by the level cycle: " + SkippedList(report.skipped), kLeft,
               kPlotHeight - 14, 18, kQuiet);
}

bool WriteDifficultyPlot(const DifficultyReport& report, const std::string& path,
                         std::string& error) {
    PlotCanvas canvas(kPlotWidth, kPlotHeight, kBackground);
    // A missing font ends the job before anything is drawn or written.
    if (!canvas.LoadFont(RendererOptions().fontPath, error)) return false;
    DrawDifficultyPlot(report, canvas);
    return WritePngFile(path, canvas.width(), canvas.height(), canvas.rgba(), "the plot", error);
}
