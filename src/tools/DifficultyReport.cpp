/*
 * Condenses the outcomes of bot plays into figures per level and skill, and turns a whole report
 * into JSON text. Summarise makes one row from the plays of one level by one skill; SkillWinRate
 * and DifficultyJson work from the rows gathered in a report and add up their counts. Rows keep
 * full precision, as rounding happens only while the text is written. Optional figures with no
 * plays behind them stay empty and come out as null.
 */
#include "tools/DifficultyReport.h"

#include "platform/data/Json.h"

#include <algorithm>
#include <cmath>

namespace {

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / double(values.size());
}

// Takes a copy, so sorting leaves the caller's list in its order. An even count averages the
// middle two: 10, 20, 30, 60 gives 25. The list must not be empty, which Summarise checks before
// it calls this or Mean.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Figures to the thousandth: the report is for reading.
double Rounded(double value) {
    return std::round(value * 1000) / 1000;
}

// The key is written even when the value is empty, so each row carries the same keys. Whole
// numbers go out unrounded.
template <class T>
void WriteOrNull(JsonWriter& w, std::string_view key, const std::optional<T>& value) {
    // JSON's null is what the writer makes of a NaN.
    if constexpr (std::is_same_v<T, int>)
        value ? w.Write(key, *value) : w.Write(key, std::nan(""));
    else
        w.Write(key, value ? Rounded(*value) : std::nan(""));
}

} // namespace

SkillFigures Summarise(int level, const std::string& skill,
                       const std::vector<const PlayOutcome*>& outcomes) {
    SkillFigures f;
    f.level = level;
    f.skill = skill;
    f.plays = int(outcomes.size());
    std::vector<double> spare, seconds, shots;
    for (const PlayOutcome* o : outcomes) {
        // A failed play stays in `plays` and so lowers the win rate, but adds nothing to the other
        // figures. With 10 plays, 2 failed and 6 won, winRate is 0.6, the seconds cover 8 plays
        // and the spare arrows 6.
        if (o->failed()) {
            ++f.failed;
            continue;
        }
        seconds.push_back(o->result.gameSeconds);
        shots.push_back(o->result.shots);
        if (!o->result.won) continue;
        ++f.won;
        spare.push_back(o->result.arrowsLeft);
        // The first won play stands in for the missing minimum, so no made-up starting value can
        // leak into the figure.
        f.spareMin = std::min(f.spareMin.value_or(o->result.arrowsLeft), o->result.arrowsLeft);
    }
    f.winRate = f.plays > 0 ? double(f.won) / f.plays : 0;
    if (!spare.empty()) f.spareMean = Mean(spare);
    if (!seconds.empty()) {
        f.secondsMean = Mean(seconds);
        f.secondsMedian = Median(seconds);
        f.shotsMean = Mean(shots);
    }
    return f;
}

std::optional<double> SkillWinRate(const DifficultyReport& report, const std::string& skill) {
    // Counts are added before dividing, so rows weigh by their plays: 1 of 2 and 9 of 10 give 10 /
    // 12, not the mean of the two rates.
    int plays = 0, won = 0;
    for (const SkillFigures& f : report.rows)
        if (f.skill == skill) {
            plays += f.plays;
            won += f.won;
        }
    if (plays == 0) return std::nullopt;
    return double(won) / plays;
}

std::string DifficultyJson(const DifficultyReport& report) {
    JsonWriter w;
    w.Write("first", report.first);
    w.Write("last", report.last);
    w.Write("runs", report.runs);
    w.BeginArray("skills");
    for (const std::string& s : report.skills)
        w.Add(s);
    w.End();
    w.Write("jobs", report.jobs);
    w.Write("levelCount", report.levelCount);
    w.BeginArray("skipped");
    for (int n : report.skipped)
        w.Add(n);
    w.End();

    w.BeginArray("levels");
    for (const SkillFigures& f : report.rows) {
        w.BeginObject();
        w.Write("level", f.level);
        w.Write("skill", f.skill);
        w.Write("plays", f.plays);
        w.Write("won", f.won);
        w.Write("failed", f.failed);
        w.Write("winRate", Rounded(f.winRate));
        WriteOrNull(w, "arrowsToSpareMean", f.spareMean);
        WriteOrNull(w, "arrowsToSpareMin", f.spareMin);
        WriteOrNull(w, "gameSecondsMean", f.secondsMean);
        WriteOrNull(w, "gameSecondsMedian", f.secondsMedian);
        WriteOrNull(w, "shotsMean", f.shotsMean);
        w.End();
    }
    w.End();

    w.BeginObject("totals");
    int plays = 0, won = 0, failed = 0;
    for (const SkillFigures& f : report.rows) {
        plays += f.plays;
        won += f.won;
        failed += f.failed;
    }
    w.Write("plays", plays);
    w.Write("won", won);
    w.Write("failed", failed);
    // This object is nested in "totals": the first End below closes it, and "wallSeconds" then
    // lands in "totals" again.
    w.BeginObject("winRate");
    for (const std::string& skill : report.skills)
        WriteOrNull(w, skill, SkillWinRate(report, skill));
    w.End();
    w.Write("wallSeconds", Rounded(report.wallSeconds));
    w.End();

    w.BeginArray("failures");
    for (const FailedPlay& p : report.failures) {
        w.BeginObject();
        w.Write("level", p.level);
        w.Write("skill", p.skill);
        w.Write("seed", int64_t(p.seed));
        w.Write("reason", p.reason);
        w.End();
    }
    w.End();
    return w.Text(2) + "\n";
}
