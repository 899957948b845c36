/*
 * Checks that --qa turns on its option, works beside --headless, is off by default and refuses a
 * value, and that the usage text lists it. Parse puts the program name first, as argv[0], before
 * calling the real parser.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "volley");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(QaSwitch, AsksForTheTestersConsoleAndTakesNoValue) {
    EXPECT_FALSE(Parse({}).options.qa);
    ParseResult qa = Parse({"--qa", "--headless"});
    EXPECT_EQ(qa.error, "");
    EXPECT_TRUE(qa.options.qa);
    EXPECT_TRUE(qa.options.headless);
    EXPECT_EQ(Parse({"--qa=yes"}).error, "volley: --qa takes no value");
    const std::string usage = UsageText();
    EXPECT_NE(usage.find("  --qa "), std::string::npos) << usage;
    EXPECT_NE(usage.find("level console"), std::string::npos);
}

} // namespace
