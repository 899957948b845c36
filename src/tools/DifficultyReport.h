// The difficulty report's figures: per level and skill, what the bot's plays
// of it came to, and the report's JSON text.
#pragma once

#include "tools/PlayRuns.h"

#include <optional>
#include <string>
#include <vector>

// One level played by one skill, over its plays.
struct SkillFigures {
    int level = 0;
    std::string skill;
    int plays = 0;      // plays started
    int won = 0;        // plays won
    int failed = 0;     // plays that gave no result (they count as not won)
    double winRate = 0; // won / plays
    // Over the won plays (none when nothing was won): the supply's count at the end.
    std::optional<double> spareMean;
    std::optional<int> spareMin;
    // Over the plays that gave a result, won or lost (none when there were none).
    std::optional<double> secondsMean, secondsMedian;
    std::optional<double> shotsMean;
};

// A play that gave no result, for the report's list of failures.
struct FailedPlay {
    int level = 0;
    std::string skill;
    uint64_t seed = 0;
    std::string reason;
};

struct DifficultyReport {
    int first = 1, last = 1; // the range of level numbers asked for
    int runs = 0;            // plays of each level per skill (seeds 1 to runs)
    std::vector<std::string> skills;
    int jobs = 0;                   // plays at once
    int levelCount = 0;             // levels the project lists
    std::vector<int> skipped;       // numbers of the range the level cycle skips (not played)
    std::vector<SkillFigures> rows; // level by level, each level's skills in `skills` order
    std::vector<FailedPlay> failures;
    double wallSeconds = 0;
};

// The figures of `outcomes`, which are the plays of `level` by `skill`.
SkillFigures Summarise(int level, const std::string& skill,
                       const std::vector<const PlayOutcome*>& outcomes);

// The share of `skill`'s plays over the whole report that were won; none
// when it played nothing.
std::optional<double> SkillWinRate(const DifficultyReport& report, const std::string& skill);

// The report as indented JSON text (the keys are listed in README.md).
std::string DifficultyJson(const DifficultyReport& report);
