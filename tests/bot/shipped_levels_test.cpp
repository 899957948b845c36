// The bot plays every level the project ships, headless, and must win each.
#include "BotRun.h"

namespace {

TEST(ShippedLevels, TheBotWinsEveryShippedLevel) {
    const int levels = bot::ShippedLevelCount();
    ASSERT_GE(levels, 1);
    bot::TempDir dir;
    const std::string report = dir / "report.json";
    const std::string range = "1-" + std::to_string(levels);
    const int status = bot::RunVolley({"--headless", "--autoplay", "--levels", range, "--report",
                                       report, "--data-dir", dir / "data"},
                                      dir / "out.txt");

    // With exceptions switched off, unparsable report text becomes a discarded value. That is not
    // an object, so the assertion below ends the test with a clear message instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(bot::ReadText(report), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "no report was written";
    std::vector<int> played, lost;
    for (const nlohmann::json& l : doc.at("levels")) {
        played.push_back(l.at("level").get<int>());
        if (!l.at("won").get<bool>()) lost.push_back(l.at("level").get<int>());
    }
    std::string lostList;
    for (int l : lost)
        lostList += " " + std::to_string(l);
    EXPECT_TRUE(lost.empty()) << "levels not won:" << lostList << "\n" << doc.dump(2);
    EXPECT_EQ(played.size(), size_t(levels)) << doc.dump(2);
    // Checks order as well as count: for three levels only 1, 2, 3 passes, so a repeated or
    // skipped level shows up even when the total is right.
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(played[i], int(i) + 1);
    EXPECT_EQ(doc.at("allWon").get<bool>(), lost.empty() && played.size() == size_t(levels));
    // The exit status must agree with the report: 0 for a full set of wins, 1 for a loss or a
    // short run.
    EXPECT_EQ(status, lost.empty() && played.size() == size_t(levels) ? 0 : 1);
}

} // namespace
