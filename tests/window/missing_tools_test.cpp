// SPDX-License-Identifier: GPL-3.0-or-later
// A window or wine test whose tool is missing: it skips itself on a developer's
// machine, and under CI it fails naming the tool, so a check cannot pass by skipping.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"
#include "window/window_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path TestsDir = fs::path(KNODDEL_BUILD_DIR) / "tests";

struct Outcome {
    int status = 0;
    std::string output;
};

// One test of a test program, run with the environment changed by env's words.
Outcome runTest(const std::string& program, const std::string& filter, const std::string& env) {
    testing_support::TempDir scratch;
    const fs::path output = scratch / "output.txt";
    const std::string command = "env " + env + " " + testing_support::shellQuote((TestsDir / program).string()) +
                                " --gtest_filter=" + testing_support::shellQuote(filter) + " >" +
                                testing_support::shellQuote(output.string()) + " 2>&1";
    Outcome outcome;
    outcome.status = window_support::run(command);
    outcome.output = testing_support::readFile(output);
    return outcome;
}

TEST(MissingTools, FailUnderCiNamingTheToolAndSkipElsewhere) {
    const struct {
        const char* what;
        const char* program;
        const char* filter;
        const char* env;  // takes the tool away
        const char* named;
    } cases[] = {
        {"no X display", "test_window", "SdlKeyboardTest.ATapBetweenTwoReadsCountsOnce", "-u DISPLAY", "X display"},
        {"no X display, a check in a helper", "test_window", "SdlWindowTest.ClockCountsMillisecondsLikeTheWallClock",
         "-u DISPLAY", "X display"},
        {"no xdotool", "test_window", "GameBoxTest.EveryClosingKeyAndAClickOnOkCloseTheBoxAndDoNothingElse",
         "PATH=/nonexistent", "xdotool"},
        {"no wine", "test_wine", "WineWindow.*", "PATH=/nonexistent", "wine"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(fs::exists(TestsDir / test.program)) << (TestsDir / test.program);
        const Outcome underCi = runTest(test.program, test.filter, std::string(test.env) + " CI=true");
        EXPECT_NE(underCi.status, 0) << underCi.output;
        EXPECT_NE(underCi.output.find("missing under CI"), std::string::npos) << underCi.output;
        EXPECT_NE(underCi.output.find(test.named), std::string::npos) << underCi.output;
        EXPECT_EQ(underCi.output.find("[  PASSED  ] 1 test"), std::string::npos) << underCi.output;

        const Outcome elsewhere = runTest(test.program, test.filter, "-u CI " + std::string(test.env));
        EXPECT_EQ(elsewhere.status, 0) << elsewhere.output;
        EXPECT_NE(elsewhere.output.find("SKIPPED"), std::string::npos) << elsewhere.output;
    }
}

}  // namespace
