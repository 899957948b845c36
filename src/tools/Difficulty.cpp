/*
 * Plays the bot over a range of levels and turns the outcomes into a JSON report, a plot and a
 * summary on the terminal. Skills, project and output paths are checked before the first play,
 * because the plays take the time and a late refusal would waste them. Plays are listed by level,
 * then skill, then seed, and the outcomes are grouped afterwards by walking the same order with
 * one running index, so both loops must stay in step. Output files are filled under a temporary
 * name and renamed once complete.
 */
#include "tools/Difficulty.h"

#include "app/CommandLine.h"
#include "app/StopSignals.h"
#include "bot/PlayerModel.h"
#include "flow/LevelsController.h"
#include "levelgen/GeneratedLevels.h"
#include "platform/core/Printable.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"
#include "tools/DifficultyPlot.h"
#include "tools/DifficultyReport.h"
#include "tools/PlayRuns.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

const std::vector<std::string> kAllSkills = {"expert", "casual", "novice"};
constexpr int kDefaultRuns = 20;

// Hands back the status it was given, so a caller can report and return in one statement. Control
// characters are escaped because messages can carry paths and names from the command line.
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "volley: %s\n", EscapeControl(message).c_str());
    return status;
}

// Where a file is written before it takes its name, so that a run that
// fails or stops leaves nothing half-written under that name.
std::string TemporaryName(const std::string& path) {
    // The process id keeps two runs with the same target apart. The name stays in the target's
    // folder, so the later rename does not cross file systems.
    return path + ".tmp-" + std::to_string(getpid());
}

// Whether `path` can be written: its temporary file is made and removed.
bool CheckWritable(const std::string& path, const char* what, std::string& error) {
    std::error_code ec;
    // Needed as a separate test: a temporary file beside a folder can be made without trouble, and
    // the rename would fail only after all the plays.
    if (fs::is_directory(path, ec)) {
        error = path + ": cannot write the " + what + ": it is a folder";
        return false;
    }
    const std::string temporary = TemporaryName(path);
    std::string why;
    // The probe writes to the temporary name, so a report from an earlier run is left untouched.
    if (!WriteWholeFile(temporary, "", why)) {
        error = path + ": cannot write the " + what + ": " + why;
        return false;
    }
    fs::remove(temporary, ec);
    return true;
}

// Writes `path` through its temporary file: `write` fills the file it is
// given, which then replaces `path` in one step.
bool WriteInPlace(const std::string& path,
                  const std::function<bool(const std::string&, std::string&)>& write,
                  std::string& error) {
    const std::string temporary = TemporaryName(path);
    std::error_code ec;
    if (!write(temporary, error)) {
        // The result of the removal is ignored, so `error` keeps the reason that `write` gave.
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        error = path + ": cannot write it: " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// The levels the game lists (all but the main scene, the generated ones
// included); -1 with `error` set.
int ProjectLevelCount(const std::string& assetsDir, std::string& error) {
    WorldOptions options;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    // A whole world is loaded just for its scene list and is gone on return.
    World world(options);
    if (!LoadGameProject(world, error)) return -1;
    // A project with nothing but the main scene gives 0, which the caller tells apart from the -1
    // of a failed load.
    return world.scenes().sceneCountInBuildSettings() - 1;
}

// The skills asked for, each known; "" or why not.
std::string CheckSkills(const std::vector<std::string>& skills, const std::string& assetsDir) {
    const std::string assets = assetsDir.empty() ? VOLLEY_ASSETS_DIR : assetsDir;
    for (size_t i = 0; i < skills.size(); ++i) {
        // Looks only at the names before this one, so "casual, novice, casual" is refused at the
        // third. A repeated skill would play the same seeds again and get a second set of rows.
        if (std::find(skills.begin(), skills.begin() + long(i), skills[i]) !=
            skills.begin() + long(i))
            return "--skills names " + Quoted(skills[i]) + " twice";
        Skill skill;
        std::string error;
        // "expert" is accepted by name alone; other skills have to load from the assets. The
        // loaded skill itself is dropped, as just the success matters here.
        if (skills[i] != "expert" && !LoadSkill(assets, skills[i], skill, error)) return error;
    }
    return {};
}

std::string MinutesSeconds(double seconds) {
    // Rounded to whole seconds before the split, so 59.6 gives 1:00 and not 0:60. Hours are not
    // split off: 3600 gives 60:00.
    const int s = int(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// One line on stderr that counts the plays: rewritten in place on a
// terminal, else printed at every tenth of the way.
class ProgressLine {
public:
    // Descriptor 2 is stderr, where the line is printed.
    explicit ProgressLine(int total) : total_(total), terminal_(isatty(2)) {}

    void Show(int done) {
        const double elapsed = std::chrono::duration<double>(WallClock::now() - start_).count();
        const bool last = done == total_;
        // A negative shownAt_ means nothing was shown yet. The first and the last call therefore
        // always print; those between are thinned out.
        if (shownAt_ >= 0 && !last) {
            // On a terminal, at most one update per 0.1 s. Otherwise the integer tenths are
            // compared: of 60 plays, the 5th is still in tenth 0 and the 6th reaches tenth 1, so a
            // line appears at 6, 12 and so on.
            if (terminal_ ? elapsed - shownAt_ < 0.1 : done * 10 / total_ == shown_ * 10 / total_)
                return;
        }
        shownAt_ = elapsed;
        shown_ = done;
        std::string line = "difficulty: " + std::to_string(done) + "/" + std::to_string(total_) +
                           " plays, " + MinutesSeconds(elapsed) + " elapsed";
        // Assumes the rest goes at the average pace so far: 10 of 40 plays in 30 s leave 30 * 3 s,
        // shown as 1:30. With no play done there is no pace to divide by.
        if (done > 0 && !last) line += ", eta " + MinutesSeconds(elapsed / done * (total_ - done));
        // Padding to 60 columns wipes what a longer earlier line left behind; the newline waits
        // for the last play so that the line can be rewritten until then.
        if (terminal_)
            std::fprintf(stderr, "\r%-60s%s", line.c_str(), last ? "\n" : "");
        else
            std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }

private:
    int total_;
    bool terminal_;
    WallClock::time_point start_ = WallClock::now();
    double shownAt_ = -1;
    int shown_ = 0;
};

std::string Percent(double rate) {
    return std::to_string(int(std::lround(rate * 100))) + "%";
}

// "expert won 100%, casual 93%": each skill's share of won plays.
std::string WinRates(const DifficultyReport& report) {
    std::string text;
    // The word "won" goes with the first skill alone, and a skill without a rate reads as 0%.
    for (const std::string& skill : report.skills)
        text += (text.empty() ? "" : ", ") + skill + (text.empty() ? " won " : " ") +
                Percent(SkillWinRate(report, skill).value_or(0));
    return text;
}

} // namespace

int RunDifficulty(const Options& options, const std::string& argv0) {
    DifficultyReport report;
    report.first = options.difficultyFirst;
    report.last = options.difficultyLast;
    // Zero or less counts as not given, here and for the jobs below.
    report.runs = options.runs > 0 ? options.runs : kDefaultRuns;
    report.skills = options.skills.empty() ? kAllSkills : options.skills;
    report.jobs = options.jobs > 0 ? options.jobs : MachineCores();

    if (std::string error = CheckSkills(report.skills, options.assetsDir); !error.empty())
        return Fail(error, 2);
    std::string error;
    report.levelCount = ProjectLevelCount(options.assetsDir, error);
    if (report.levelCount < 1)
        return Fail(report.levelCount < 0 ? error : "the project lists no level", 2);
    if (!options.reportFile.empty() && !CheckWritable(options.reportFile, "report", error))
        return Fail(error, 2);
    if (!options.plotFile.empty() && !CheckWritable(options.plotFile, "plot", error))
        return Fail(error, 2);

    std::vector<Play> plays;
    std::vector<int> levels;
    for (int level = report.first; level <= report.last; ++level) {
        // Skipped numbers are recorded for the report but get no plays and no rows.
        if (SkippedLevelNumber(level, report.levelCount)) {
            report.skipped.push_back(level);
            continue;
        }
        levels.push_back(level);
        for (const std::string& skill : report.skills)
            for (int seed = 1; seed <= report.runs; ++seed) {
                Play play{level, skill, uint64_t(seed), {}};
                // Passed on so that the plays use the assets that were checked above.
                if (!options.assetsDir.empty()) play.extra = {"--assets", options.assetsDir};
                plays.push_back(std::move(play));
            }
    }
    if (plays.empty())
        return Fail("no level of " + std::to_string(report.first) + "-" +
                        std::to_string(report.last) + " can be played: the level cycle skips them",
                    2);

    CatchStopSignals();
    ProgressLine progress(int(plays.size()));
    PlayRunSettings settings;
    settings.volley = CurrentVolleyBinary(argv0);
    settings.jobs = report.jobs;
    // The callback holds a reference to `progress`, which has to outlive RunPlays.
    settings.progress = [&](const PlayOutcome&, int done, int) { progress.Show(done); };
    settings.stop = [] { return StopSignal() != 0; };
    const auto start = WallClock::now();
    progress.Show(0);
    const std::vector<PlayOutcome> outcomes = RunPlays(plays, settings);
    report.wallSeconds = std::chrono::duration<double>(WallClock::now() - start).count();
    // After a stop the outcomes may not cover all the plays, so nothing is summarised. The newline
    // ends a progress line that may still be open.
    if (StopSignal()) {
        std::fprintf(stderr, "\n");
        return Fail("stopped before the plays ended: nothing written", 1);
    }

    // The plays of one level and skill lie together, in the order made above.
    size_t at = 0;
    for (int level : levels)
        for (const std::string& skill : report.skills) {
            std::vector<const PlayOutcome*> group;
            // `at` runs on across levels and skills: with 20 runs and three skills, the second
            // skill of the second level starts at 60 + 20 = 80.
            for (int i = 0; i < report.runs; ++i, ++at) {
                group.push_back(&outcomes[at]);
                // A failed play is listed by itself and also stays in the group handed to
                // Summarise.
                if (outcomes[at].failed())
                    report.failures.push_back({level, skill, plays[at].seed, outcomes[at].failure});
            }
            report.rows.push_back(Summarise(level, skill, group));
        }

    // The report goes first, so it is kept even if the plot then fails.
    if (!options.reportFile.empty() &&
        !WriteInPlace(
            options.reportFile,
            [&](const std::string& file, std::string& why) {
                if (WriteWholeFile(file, DifficultyJson(report), why)) return true;
                // Names the file the user asked for and not the temporary one.
                why = options.reportFile + ": cannot write the report: " + why;
                return false;
            },
            error))
        return Fail(error, 2);
    if (!options.plotFile.empty() && !WriteInPlace(
                                         options.plotFile,
                                         [&](const std::string& file, std::string& why) {
                                             return WriteDifficultyPlot(report, file, why);
                                         },
                                         error))
        return Fail(error, 2);

    std::printf("difficulty: %zu play%s of levels %d-%d in %.1f s (%d at once): %s; %zu failed\n",
                plays.size(), plays.size() == 1 ? "" : "s", report.first, report.last,
                report.wallSeconds, report.jobs, WinRates(report).c_str(), report.failures.size());
    if (!report.skipped.empty())
        std::printf("difficulty: %zu %s of the range not played: the level cycle skips them "
                    "(%d plays as %d)\n",
                    report.skipped.size(), report.skipped.size() == 1 ? "number" : "numbers",
                    report.levelCount + 1, report.levelCount + 2);
    // At most five failures are spelled out; the line above gives their full number.
    for (size_t i = 0; i < report.failures.size() && i < 5; ++i) {
        const FailedPlay& f = report.failures[i];
        std::fprintf(stderr, "volley: level %d, %s, seed %llu failed: %s\n", f.level,
                     f.skill.c_str(), static_cast<unsigned long long>(f.seed),
                     EscapeControl(f.reason).c_str());
    }
    return report.failures.empty() ? 0 : 1;
}
