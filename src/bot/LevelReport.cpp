/*
 * Turns the results of the played levels into indented JSON, with one verdict over the whole run
 * at the end, and writes that text to a file.
 */
#include "bot/LevelReport.h"

#include "platform/core/TextFile.h"
#include "platform/data/Json.h"

#include <cmath>
#include <fstream>

namespace {

// Seconds to the millisecond: the report is for reading.
double Milliseconds(double seconds) {
    // 12.34567 becomes 12346 after scaling and rounding, and so 12.346.
    return std::round(seconds * 1000) / 1000;
}

} // namespace

std::string ReportJson(const std::vector<LevelResult>& results) {
    JsonWriter w;
    // False for an empty list, so a run without a played level is not reported as won; after that
    // one lost level is enough to make it false.
    bool allWon = !results.empty();
    w.BeginArray("levels");
    for (const LevelResult& r : results) {
        w.BeginObject();
        w.Write("level", r.level);
        w.Write("won", r.won);
        w.Write("shots", r.shots);
        w.Write("arrowsLeft", r.arrowsLeft);
        w.Write("enemiesKilled", r.enemiesKilled);
        w.Write("gameSeconds", Milliseconds(r.gameSeconds));
        w.Write("frames", r.frames);
        w.Write("wallSeconds", Milliseconds(r.wallSeconds));
        if (!r.note.empty()) w.Write("note", r.note);
        w.End();
        allWon = allWon && r.won;
    }
    w.End();
    w.Write("allWon", allWon);
    return w.Text(2) + "\n";
}

bool WriteReport(const std::string& path, const std::vector<LevelResult>& results,
                 std::string& error) {
    std::string why;
    if (!WriteWholeFile(path, ReportJson(results), why)) {
        error = path + ": cannot write the report: " + why;
        return false;
    }
    return true;
}
