// The parallel play runner: children of the game binary play one level each,
// and every child that gives no report is a failed play with its reason.
#include "tools/PlayRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The children's temporary folders go to a folder of the test's own, which
// must be empty again once the plays have been read.
class PlayRunsTest : public testing::Test {
protected:
    // The order matters: temp_directory_path reads TMPDIR itself, so the test's folder is made
    // before the variable is pointed at it. The children inherit the new value.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "volley-runs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const char* old = std::getenv("TMPDIR");
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        oldTmp_ = old ? old : "";
        hadTmp_ = old != nullptr;
        setenv("TMPDIR", folder_.c_str(), 1);
        settings_.volley = VOLLEY_BINARY;
    }
    void TearDown() override {
        // An unset TMPDIR and an empty one are different things, so the flag decides, not the
        // saved text.
        if (hadTmp_)
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    bool FolderEmpty() const { return fs::is_empty(folder_); }

    std::string folder_, oldTmp_;
    bool hadTmp_ = false;
    PlayRunSettings settings_;
};

// Runs one good play beside two that fail in different ways, an unknown switch and an unknown
// skill, and checks that neither disturbs the others.
TEST_F(PlayRunsTest, PlaysComeBackInOrderAndFailedChildrenSayWhy) {
    const std::vector<Play> plays = {
        {.level = 1, .skill = "casual", .seed = 2},
        {.level = 1, .skill = "expert", .seed = 1, .extra = {"--no-such-switch"}},
        {.level = 1, .skill = "sloppy", .seed = 1},
    };
    std::vector<int> done;
    // Two children at a time for three plays, so plays may finish in another order than they were
    // given; the outcomes still have to match the plays by index.
    settings_.jobs = 2;
    settings_.progress = [&](const PlayOutcome&, int n, int total) {
        EXPECT_EQ(total, 3);
        // The number counts finished plays and is not a play's index, so it runs 1, 2, 3 whichever
        // child ends first.
        done.push_back(n);
    };
    const std::vector<PlayOutcome> outcomes = RunPlays(plays, settings_);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));

    const PlayOutcome& played = outcomes[0];
    EXPECT_FALSE(played.failed()) << played.failure;
    EXPECT_EQ(played.result.level, 1);
    EXPECT_GT(played.result.shots, 0);
    EXPECT_GT(played.result.gameSeconds, 0);
    // Losing is not failing: a lost play exits with 1 but has a report, so failed() stays false.
    EXPECT_EQ(played.exitStatus, played.result.won ? 0 : 1);

    const PlayOutcome& badSwitch = outcomes[1];
    EXPECT_TRUE(badSwitch.failed());
    EXPECT_FALSE(badSwitch.won());
    EXPECT_EQ(badSwitch.exitStatus, 2);
    EXPECT_NE(badSwitch.failure.find("wrote no report"), std::string::npos) << badSwitch.failure;
    EXPECT_NE(badSwitch.failure.find("--no-such-switch"), std::string::npos) << badSwitch.failure;

    const PlayOutcome& badSkill = outcomes[2];
    EXPECT_TRUE(badSkill.failed());
    EXPECT_NE(badSkill.failure.find("sloppy"), std::string::npos) << badSkill.failure;

    EXPECT_TRUE(FolderEmpty());
}

TEST_F(PlayRunsTest, AChildPastTheTimeLimitIsKilledAndFails) {
    // Far less than a play needs, so the limit is reached while the child is still running.
    settings_.timeoutSeconds = 0.2;
    const std::vector<PlayOutcome> outcomes =
        RunPlays({{.level = 1, .skill = "expert", .seed = 1}}, settings_);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NE(outcomes[0].failure.find("still running after"), std::string::npos)
        << outcomes[0].failure;
    EXPECT_FALSE(outcomes[0].won());
    EXPECT_TRUE(FolderEmpty());
}

TEST_F(PlayRunsTest, ABinaryThatCannotStartFailsEveryPlay) {
    // The test's folder is new and empty, so this path cannot exist.
    settings_.volley = folder_ + "/no-such-volley";
    // Default plays will do, since no child gets as far as reading its arguments.
    const std::vector<PlayOutcome> outcomes = RunPlays({{}, {}}, settings_);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const PlayOutcome& o : outcomes)
        EXPECT_NE(o.failure.find("cannot start"), std::string::npos) << o.failure;
    EXPECT_TRUE(FolderEmpty());
}

TEST_F(PlayRunsTest, AStopEndsTheRunningChildrenAndTheRest) {
    int polls = 0;
    settings_.jobs = 1;
    // False for the first three polls and true from the fourth on. With one job the later plays
    // are still waiting when it turns true, and they too have to come back as stopped instead of
    // being left without an outcome.
    settings_.stop = [&] { return ++polls > 3; };
    const std::vector<PlayOutcome> outcomes = RunPlays({{}, {}, {}}, settings_);
    ASSERT_EQ(outcomes.size(), 3u);
    for (const PlayOutcome& o : outcomes)
        EXPECT_EQ(o.failure, "stopped");
    EXPECT_TRUE(FolderEmpty());
}

} // namespace
