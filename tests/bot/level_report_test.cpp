// The report file's text: two-space indents, members in a fixed order,
// seconds to the millisecond, a note only where there is one.
#include "bot/LevelReport.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelReport, TheTextKeepsItsLayout) {
    std::vector<LevelResult> results(2);
    results[0] = {1, true, 11, 3, 9, 37.3004, 2236, 1.9, ""};
    results[1] = {12, false, 0, 0, 0, 300.0, 18000000000, 0.0004, "no end: \"stuck\"\n"};
    EXPECT_EQ(ReportJson(results), R"({
  "levels": [
    {
      "level": 1,
      "won": true,
      "shots": 11,
      "arrowsLeft": 3,
      "enemiesKilled": 9,
      "gameSeconds": 37.3,
      "frames": 2236,
      "wallSeconds": 1.9
    },
    {
      "level": 12,
      "won": false,
      "shots": 0,
      "arrowsLeft": 0,
      "enemiesKilled": 0,
      "gameSeconds": 300.0,
      "frames": 18000000000,
      "wallSeconds": 0.0,
      "note": "no end: \"stuck\"\n"
    }
  ],
  "allWon": false
}
)");
    results.pop_back();
    EXPECT_NE(ReportJson(results).find("\"allWon\": true"), std::string::npos);
    // No level played is no level won.
    EXPECT_EQ(ReportJson({}), "{\n  \"levels\": [],\n  \"allWon\": false\n}\n");
}

} // namespace
