// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game in one run: from the menu through all fourteen levels, played by the
// chained solutions, to the ending story, the name entry and a saved highscore. Where
// each level begins in the continuous run is read from runs of the game itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "level_support.h"
#include "support/test_support.h"

using namespace levels;
using testing_support::runHeadless;

namespace {

constexpr int NameEntryStep = 13;  // the name entry waits for its letters
constexpr std::uint32_t LongestEndingMs = 60000;

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override { testing_support::copyBuiltData(data.path()); }

    testing_support::RunResult run(const std::string& script, std::uint64_t runMs) {
        return runHeadless({"--run-ms", std::to_string(runMs)}, script, data.path());
    }

    testing_support::TempDir data;
};

TEST_F(WholeGame, PlaysAllLevelsToTheEndingAndSavesTheHighscore) {
    ChainedGame chained;
    std::string problem;
    ASSERT_TRUE(chainSolutions([&](const std::string& script, std::uint64_t runMs) { return run(script, runMs).dump; },
                               chained, problem))
        << problem;
    std::string script = chained.script;
    const int score = chained.score;
    const std::uint64_t winMs = chained.lastWinMs;

    // The last level won: the ending story runs, with no bonus for the last level.
    const auto ending = run(script, winMs + 200);
    ASSERT_TRUE(ending.dump.is_object()) << ending.output;
    ASSERT_EQ(ending.dump["screenState"], ScreenEnding);
    ASSERT_EQ(ending.dump["level"], LevelCount);
    ASSERT_EQ(ending.dump["score"], score);

    // The ending story hands over to the highscores with a stopAll of its music; the
    // name entry then waits for its letters.
    const auto late = run(script, winMs + LongestEndingMs);
    ASSERT_EQ(late.dump["screenState"], ScreenHighscores) << "the ending story did not end";
    ASSERT_EQ(late.dump["screenStep"], NameEntryStep) << "the score did not reach the highscores";
    std::uint64_t endingEndMs = 0;
    for (const auto& sound : late.dump["sounds"]) {
        if (sound["call"] == "stopAll" && sound["timeMs"].get<std::uint64_t>() > winMs)
            endingEndMs = sound["timeMs"].get<std::uint64_t>();
    }
    ASSERT_GT(endingEndMs, winMs) << late.dump["sounds"].dump();
    const auto entry = run(script, endingEndMs + 400);
    ASSERT_EQ(entry.dump["screenState"], ScreenHighscores);
    ASSERT_EQ(entry.dump["screenStep"], NameEntryStep);

    // Enter saves the name as it stands: the first letter, "A". The key is up again
    // before the menu that follows the save reads keys, so no new game starts.
    const std::uint64_t after = endingEndMs + 500;
    script += std::to_string(after) + " down Return\n" + std::to_string(after + 150) + " up Return\n";
    const auto saved = run(script, after + 3000);
    ASSERT_TRUE(saved.dump.is_object()) << saved.output;
    EXPECT_EQ(saved.dump["screenState"], ScreenMenu);
    bool listed = false;
    for (const auto& row : saved.dump["highscores"]) {
        if (row["score"] == score && row["name"].get<std::string>().rfind("A", 0) == 0) listed = true;
    }
    EXPECT_TRUE(listed) << saved.dump["highscores"].dump();
    const std::filesystem::path table = data / "his.dat";
    ASSERT_TRUE(std::filesystem::exists(table));
    EXPECT_EQ(std::filesystem::file_size(table), 180u);
    EXPECT_NE(readFile(table).find('A'), std::string::npos);
}

}  // namespace
