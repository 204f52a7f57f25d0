// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "launch/options.h"
#include "support/manual_page.h"

namespace {

// Checks how a command line becomes a LaunchOptions: the defaults, values at the edges of their
// ranges, and refusals with their messages. Every case starts from fresh options and an empty
// error string, so none depends on the case before it. The wrapper lets tests leave out the flag
// for an unknown option; only the manual page test passes it, to tell a name the parser does not
// know from one it refuses for another reason.
bool parse(const std::vector<std::string>& arguments, LaunchOptions& options, std::string& error,
           bool* unknown = nullptr) {
    return parseOptions(arguments, options, error, unknown);
}

}  // namespace

TEST(LaunchOptions, Defaults) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error)) << error;
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.windowed);
    EXPECT_EQ(options.refreshHz, 60);
    EXPECT_EQ(options.startLevel, 1);
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_EQ(options.runMs, 60000u);
    EXPECT_EQ(options.clockStart, 1000000u);
}

TEST(LaunchOptions, EveryHeadlessOption) {
    LaunchOptions options;
    std::string error;
    // 4294967295 is the largest 32-bit unsigned value and must come through whole. Only
    // --clock-start is joined to its value by an equals sign, so both spellings are covered.
    ASSERT_TRUE(parse({"--headless", "--data", "d", "--input", "keys", "--run-ms", "4294967295", "--seed", "0",
                       "--clock-start=4294967000", "--refresh", "144", "--dump", "out.json", "--screenshot", "s.bmp",
                       "--start-level", "14"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.dataDir, "d");
    EXPECT_EQ(options.inputFile, "keys");
    EXPECT_EQ(options.runMs, 4294967295u);
    // A seed of 0 must count as given, so its presence is tested apart from its value.
    ASSERT_TRUE(options.seed.has_value());
    EXPECT_EQ(*options.seed, 0u);
    EXPECT_EQ(options.clockStart, 4294967000u);
    EXPECT_EQ(options.refreshHz, 144);
    EXPECT_EQ(options.dumpFile, "out.json");
    EXPECT_EQ(options.screenshotFile, "s.bmp");
    EXPECT_EQ(options.startLevel, 14);
}

TEST(LaunchOptions, WindowScale) {
    // A bare --window means scale 1, and the last one given wins: --window=3 followed by --window
    // ends at 1.
    const struct {
        std::vector<std::string> arguments;
        int scale;
    } cases[] = {{{"--window"}, 1}, {{"--window=2"}, 2}, {{"--window=8"}, 8}, {{"--window=3", "--window"}, 1}};
    for (const auto& c : cases) {
        LaunchOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, options, error)) << error;
        EXPECT_TRUE(options.windowed);
        EXPECT_EQ(options.scale, c.scale);
    }
}

TEST(LaunchOptions, BadOptionsGiveOneLine) {
    // Several rows sit one step outside a limit accepted above: 4294967296 ms against 4294967295,
    // level 15 against 14, scale 9 against 8.
    const struct {
        std::vector<std::string> arguments;
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"level3"}, "level3"},
        {{"-h"}, "-h"},
        {{"--headless", "--run-ms"}, "--run-ms"},
        {{"--headless", "--run-ms", "abc"}, "abc"},
        {{"--headless", "--run-ms", "-1"}, "-1"},
        {{"--headless", "--run-ms", "4294967296"}, "4294967296"},
        {{"--headless", "--run-ms", "12ms"}, "12ms"},
        {{"--headless", "--run-ms", "+5"}, "+5"},
        {{"--headless", "--clock-start", ""}, "--clock-start"},
        {{"--seed", "x"}, "--seed"},
        {{"--refresh", "0"}, "--refresh"},
        {{"--refresh", "1001"}, "--refresh"},
        {{"--start-level", "0"}, "--start-level"},
        {{"--start-level", "15"}, "--start-level"},
        {{"--window=0"}, "--window"},
        {{"--window=9"}, "--window"},
        {{"--window=big"}, "big"},
        {{"--headless", "--window"}, "--window"},
        {{"--dump", "x.json"}, "--headless"},
        {{"--input", "keys"}, "--headless"},
        {{"--headless=yes"}, "--headless"},
        {{"--data"}, "--data"},
    };
    for (const auto& c : cases) {
        LaunchOptions options;
        std::string error;
        std::string joined;
        for (const auto& a : c.arguments) joined += a + " ";
        EXPECT_FALSE(parse(c.arguments, options, error)) << joined;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << joined << "gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
        // With a start position of 0, rfind can match only at the very front, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("knoddel: ", 0), 0u) << error;
    }
}

// The manual page is installed with the game: an option added to the program and not
// to the page, or one the page still names after it went, is a player misled.
TEST(LaunchOptions, TheManualPageDescribesEveryOption) {
    const auto described = test_support::manualPageOptions(KNODDEL_SOURCE_DIR "/packaging/knoddel.6.in");
    const auto usage = test_support::usageOptions(usageText);
    // An empty usage list would let the loop below pass without checking a single name.
    ASSERT_GE(usage.size(), 10u) << "the usage text was not read as expected";
    for (const auto& name : usage) EXPECT_TRUE(described.count(name)) << name << " is missing from the manual page";
    for (const auto& name : described) {
        EXPECT_TRUE(usage.count(name)) << name << " is on the manual page but not in the usage text";
        LaunchOptions options;
        std::string error;
        bool unknown = false;
        // The result is ignored on purpose: an option that takes a value, such as --data, fails
        // here for lack of one, which does not make it unknown.
        parse({name}, options, error, &unknown);
        EXPECT_FALSE(unknown) << name << " is on the manual page, and the game does not know it";
    }
}
