// SPDX-License-Identifier: GPL-3.0-or-later
// The solver proves every level again from the level files: the solutions it writes
// are those committed, so a changed level cannot keep a stale solution. It never
// claims a level that cannot be won.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "level_support.h"
#include "support/test_support.h"

using namespace levels;

namespace {

TEST(Solver, ReprovesEveryLevelAndWritesTheCommittedSolutions) {
    testing_support::TempDir out;
    const ToolRun run = runTool("solve", {"--out", out.path().string(), "all"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int level = 1; level <= LevelCount; ++level) {
        const std::string written = readFile(out / (std::to_string(level) + ".keys"));
        ASSERT_FALSE(written.empty()) << "no solution written for level " << level;
        EXPECT_EQ(written, readFile(solutionFile(level)))
            << "level " << level << ": the committed solution is not what the solver finds now";
    }
    // The figures it prints agree with the scripts, and it stays within its time.
    std::istringstream lines(run.output);
    std::string line;
    int levelsWon = 0;
    double seconds = -1;
    while (std::getline(lines, line)) {
        int level = 0, frames = 0, time = 0, left = 0;
        if (std::sscanf(line.c_str(), "level %d: won in %d of %d frames, %d left", &level, &frames, &time, &left) == 4) {
            Solution solution;
            ASSERT_TRUE(readSolution(level, solution));
            EXPECT_EQ(frames, solution.frames);
            EXPECT_EQ(left, solution.timeLeft);
            ++levelsWon;
        }
        std::sscanf(line.c_str(), "14 level(s), 0 without a win, %lf s CPU in all", &seconds);
    }
    EXPECT_EQ(levelsWon, LevelCount) << run.output;
    EXPECT_GE(seconds, 0.0) << run.output;
    EXPECT_LT(seconds, 300.0);
}

// A level whose only colour stones sit walled in: the search must give up, not win.
TEST(Solver, FindsNoWinWhereThereIsNone) {
    std::string bytes = readFile(shippedLevel(1));
    const std::size_t lineLength = 36;
    // Level 1's stones stand in rows 3, 5 and 7; every other cell of rows 2 to 8
    // becomes a wall, the stones stay inside.
    for (int row = 2; row <= 8; ++row) {
        for (int column = 1; column <= 16; ++column) {
            char& cell = bytes[5 + lineLength * row + 2 * column];
            if (cell == '0') cell = '=';
        }
    }
    testing_support::TempDir data;
    data.write("level/level1.dat", bytes);
    const ToolRun run = runTool("solve", {"--data", data.path().string(), "--out", (data / "out").string(), "1"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("level  1: no win found"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(data / "out" / "1.keys"));
}

// Death stones across the only way to the stones: the solver must not pass through.
TEST(Solver, NeverWinsThroughADeath) {
    std::string bytes = readFile(shippedLevel(1));
    const std::size_t lineLength = 36;
    // A row of death stones under all of level 1's stones, from wall to wall.
    for (int column = 1; column <= 16; ++column) bytes[5 + lineLength * 9 + 2 * column] = '>';
    testing_support::TempDir data;
    data.write("level/level1.dat", bytes);
    const ToolRun run = runTool("solve", {"--data", data.path().string(), "1"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no win found"), std::string::npos) << run.output;
}

}  // namespace
