/*
 * Searches, level by level, for a generated candidate that passes the checks and whose bot plays
 * meet the difficulty curve, and records it in the level table. RunLevelAdmission first sorts the
 * range into levels kept and levels pending, then works in rounds: each round tries one candidate
 * for every pending level, runs all their plays as one batch and judges the outcomes. CheckProblem
 * weeds out faulty candidates before any play is spent on them. Refused levels go on to the next
 * round, and the table is written after each round.
 */
#include "tools/LevelAdmission.h"

#include "GameTypes.h"
#include "levelgen/GeneratedLevels.h"
#include "levelgen/LevelGenerator.h"
#include "platform/EngineTypes.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"
#include "tools/LevelCheck.h"
#include "tools/PlayRuns.h"
#include "tools/VisibilityCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

// An empty list gives 0 here. The list is a copy, so the caller's order is untouched by the sort.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The first problem the level and view checks find in candidate `candidate`
// of level `level`, or "".
std::string CheckProblem(int level, uint64_t candidate, const std::string& assetsDir) {
    // The candidate has to be set before the world is made, because the checks below name the
    // level only by its number or path.
    TryCandidate(level, candidate);
    WorldOptions options;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    // The loaders' lines are silenced during the checks; the caller prints the one problem
    // returned. Each path must reach the line that turns the echo on again.
    Log::SetEcho(false);
    std::string problem;
    {
        // The inner block ends this world before the view check starts. When the project fails to
        // load, its error is the problem and the level check is skipped.
        World world(options);
        std::string error;
        if (!LoadGameProject(world, error)) problem = error;
        for (const LevelProblem& p : problem.empty()
                                         ? CheckLevelFile(world, GeneratedLevelPath(level))
                                         : std::vector<LevelProblem>{})
            if (problem.empty()) problem = FormatProblem(p);
    }
    if (problem.empty())
        for (const std::string& p : CheckLevelView(level, assetsDir))
            if (problem.empty()) problem = p;
    Log::SetEcho(true);
    return problem;
}

// Whether the figures of a level's plays meet what the curve asks at its place.
bool MeetsCurve(const AdmittedLevel& e, const LevelPlace& place, const LevelCurve& c) {
    // A table entry without expert plays must not pass on 0 wins of 0. The 1e-9 keeps a rate that
    // lies on the band's edge, such as 11 / 20 against 0.55, from being refused by floating-point
    // rounding.
    return e.expertRuns > 0 && e.expertWins == e.expertRuns &&
           e.casualWin >= place.casualLeast - 1e-9 && e.casualWin <= place.casualMost + 1e-9 &&
           e.casualSeconds >= c.secondsLeast && e.casualSeconds <= c.secondsMost;
}

// A level still to be admitted and the candidate now tried for it. It is carried from round to
// round; firstPlay and problem are set anew in each.
struct Pending {
    int level = 0;
    uint64_t candidate = 0;
    LevelPlace place;
    size_t firstPlay = 0; // this candidate's plays in the round's list
    std::string problem;
};

} // namespace

int RunLevelAdmission(int first, int last, const std::string& assetsDir, const std::string& volley,
                      uint64_t firstCandidate) {
    RegisterEngineTypes();
    RegisterGameTypes();
    // `assets` is the resolved folder for the reading and writing done here. `assetsDir` is passed
    // on as given, where empty means the default folder.
    const std::string assets = assetsDir.empty() ? WorldOptions().assetsDir : assetsDir;
    LevelGenData data;
    std::vector<AdmittedLevel> table;
    std::string error;
    if (!LoadLevelGenData(assets, data, error) || !LoadLevelTable(assets, table, error)) {
        std::fprintf(stderr, "volley: %s\n", error.c_str());
        return 2;
    }
    if (first < data.curve.first || last > data.curve.last) {
        std::fprintf(stderr, "volley: --generate-levels: the curve makes levels %d-%d\n",
                     data.curve.first, data.curve.last);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    // Levels the table holds whose document is still the admitted one stay
    // as they are; the others start from the table's candidate, or from 0.
    std::map<int, AdmittedLevel> admitted;
    for (const AdmittedLevel& e : table)
        admitted[e.level] = e;
    std::vector<Pending> pending;
    for (int n = first; n <= last; ++n) {
        auto it = admitted.find(n);
        // The document is generated again and its hash compared, so a change in the generator or
        // its data shows up even though the candidate number is the same.
        const bool same =
            it != admitted.end() &&
            DocumentHash(GenerateLevel(data, n, it->second.candidate)) == it->second.hash;
        // The curve's bands may have moved since: its figures must still meet them.
        if (same && MeetsCurve(it->second, PlaceOf(data.curve, n), data.curve)) continue;
        // With candidate 4 in the table, an unchanged document whose figures miss the curve starts
        // at 5, since that document is already measured. A changed document starts at 4 again.
        const uint64_t start = same                   ? it->second.candidate + 1
                               : it != admitted.end() ? it->second.candidate
                                                      : firstCandidate;
        // The old entry goes now, so the table written after a round holds no outdated figures for
        // a level that is still pending.
        if (it != admitted.end()) admitted.erase(it);
        pending.push_back({n, start, PlaceOf(data.curve, n), 0, ""});
    }
    std::printf("levels %d-%d: %zu to admit, %d kept as admitted\n", first, last, pending.size(),
                last - first + 1 - int(pending.size()));
    const LevelCurve& c = data.curve;
    for (int round = 0; round < c.candidates && !pending.empty(); ++round) {
        std::vector<Play> plays;
        for (Pending& p : pending) {
            // The first round tries the starting candidate itself, so round r, counted from 0,
            // tries start + r.
            if (round > 0) ++p.candidate;
            p.problem = CheckProblem(p.level, p.candidate, assetsDir);
            // A candidate's plays lie together, experts first and casual ones after, and the loop
            // that reads the outcomes relies on it. With 3 expert seeds and 20 casual runs, a
            // first candidate has plays 0-2 and 3-22, and the next one starts at 23.
            p.firstPlay = plays.size();
            if (!p.problem.empty()) continue;
            // The plays are run with the `volley` binary, so the candidate is handed over as an
            // argument: level 12 with candidate 3 becomes "12:3".
            std::vector<std::string> extra = {"--try-candidate", std::to_string(p.level) + ":" +
                                                                     std::to_string(p.candidate)};
            if (!assetsDir.empty()) extra.insert(extra.end(), {"--assets", assetsDir});
            for (int seed : c.expertSeeds)
                plays.push_back({p.level, "expert", uint64_t(seed), extra});
            for (int seed = 1; seed <= c.casualRuns; ++seed)
                plays.push_back({p.level, "casual", uint64_t(seed), extra});
        }
        PlayRunSettings settings;
        settings.volley = volley;
        settings.progress = [&](const PlayOutcome&, int done, int total) {
            if (done % 50 == 0 || done == total)
                std::printf("  round %d: %d of %d plays\n", round + 1, done, total);
            std::fflush(stdout);
        };
        const std::vector<PlayOutcome> outcomes = RunPlays(plays, settings);
        std::vector<Pending> next;
        for (Pending& p : pending) {
            char line[400];
            if (!p.problem.empty()) {
                std::printf("level %d candidate %d: %s\n", p.level, int(p.candidate),
                            p.problem.c_str());
                next.push_back(p);
                continue;
            }
            AdmittedLevel e;
            e.level = p.level;
            e.candidate = p.candidate;
            e.tried = round + 1;
            std::vector<double> seconds, left;
            int casualWins = 0;
            std::string failure;
            const size_t expert = c.expertSeeds.size();
            for (size_t i = 0; i < expert + size_t(c.casualRuns); ++i) {
                const PlayOutcome& o = outcomes[p.firstPlay + i];
                // The first failure is kept for the printed line. A single failed play refuses the
                // candidate, whatever the figures say.
                if (o.failed() && failure.empty()) failure = o.failure;
                if (i < expert) {
                    e.expertWins += o.won() ? 1 : 0;
                    ++e.expertRuns;
                    continue;
                }
                casualWins += o.won() ? 1 : 0;
                seconds.push_back(o.result.gameSeconds);
                left.push_back(o.result.arrowsLeft);
            }
            e.casualWin = double(casualWins) / c.casualRuns;
            e.casualSeconds = Median(seconds);
            // The conversion drops the fraction: a median of 12.5 arrows is stored as 12.
            e.casualArrowsLeft = int(Median(left));
            const bool pass = failure.empty() && MeetsCurve(e, p.place, c);
            std::snprintf(line, sizeof line,
                          "level %d candidate %d (difficulty %.2f%s%s, casual band %.0f-%.0f %%): "
                          "expert %d/%d, casual %.0f %%, %.1f s, %d arrows left: %s%s\n",
                          p.level, int(p.candidate), p.place.difficulty,
                          p.place.rest ? ", rest" : "", p.place.boss ? ", boss" : "",
                          p.place.casualLeast * 100, p.place.casualMost * 100, e.expertWins,
                          e.expertRuns, e.casualWin * 100, e.casualSeconds, e.casualArrowsLeft,
                          pass ? "admitted" : "refused",
                          failure.empty() ? "" : (" (" + failure + ")").c_str());
            std::fputs(line, stdout);
            if (pass) {
                std::string text = GenerateLevel(data, p.level, p.candidate);
                // This hash is what a later run compares to decide whether the level can be kept.
                e.hash = DocumentHash(text);
                admitted[p.level] = e;
            } else {
                next.push_back(p);
            }
        }
        pending = std::move(next);
        // Writing after every round keeps the levels admitted so far if the run is stopped. The
        // map holds the entries in level order, those outside the asked range included.
        std::vector<AdmittedLevel> out;
        for (const auto& [n, e] : admitted)
            out.push_back(e);
        const std::string path = assets + "/" + kLevelTableFile;
        if (!WriteWholeFile(path, LevelTableText(out), error)) {
            std::fprintf(stderr, "volley: %s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        std::printf(
            "after round %d: %zu levels in the table, %zu to go, %.0f s\n", round + 1,
            admitted.size(), pending.size(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        std::fflush(stdout);
    }
    for (const Pending& p : pending)
        std::printf("level %d: no candidate admitted of %d tried\n", p.level, c.candidates);
    return pending.empty() ? 0 : 2;
}
