// SPDX-License-Identifier: GPL-3.0-or-later
// Every committed solution, replayed through the whole game headless, wins its level
// in exactly the frame it promises, without losing a ball, with the time it promised.
#include <gtest/gtest.h>

#include "level_support.h"
#include "support/test_support.h"

using namespace levels;
using testing_support::runHeadless;

namespace {

constexpr int StartLives = 3;

testing_support::RunResult replayUntil(const Solution& solution, std::uint32_t runMs) {
    return runHeadless({"--start-level", std::to_string(solution.level), "--run-ms", std::to_string(runMs)},
                       readFile(solutionFile(solution.level)));
}

class SolutionReplay : public ::testing::TestWithParam<int> {};

TEST_P(SolutionReplay, PromisesAgreeWithTheLevelFile) {
    const int level = GetParam();
    Solution solution;
    ASSERT_TRUE(readSolution(level, solution)) << solutionFile(level);
    EXPECT_EQ(solution.time, levelTime(level)) << "the level's time changed since it was solved";
    EXPECT_EQ(solution.timeLeft, solution.time - solution.frames);
    EXPECT_GE(10 * solution.timeLeft, 3 * solution.time) << "a win must leave 30 % of the time";
    EXPECT_EQ(solution.lastFlip, FirstFrameFlip + solution.frames - 1);
    EXPECT_EQ(solution.lastMs, refreshBoundary(solution.lastFlip));
    const int bonus = level < LevelCount ? timeBonus(solution.timeLeft) : 0;
    EXPECT_EQ(solution.score, 10 * solution.stones + bonus);
}

TEST_P(SolutionReplay, OneFrameBeforeTheEndTheLevelIsStillOn) {
    const int level = GetParam();
    Solution solution;
    ASSERT_TRUE(readSolution(level, solution));
    // The run ends just before the winning frame would run.
    const auto run = replayUntil(solution, solution.lastMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_EQ(run.dump["screenState"], ScreenPlay);
    EXPECT_EQ(run.dump["level"], level);
    EXPECT_EQ(run.dump["lives"], StartLives);
    EXPECT_GE(run.dump["stonesLeft"].get<int>(), 1);
    EXPECT_EQ(run.dump["timeLeft"], solution.timeLeft + 1);
    EXPECT_EQ(run.dump["score"].get<int>(), 10 * (solution.stones - run.dump["stonesLeft"].get<int>()));
}

TEST_P(SolutionReplay, WinsWithoutLosingABall) {
    const int level = GetParam();
    Solution solution;
    ASSERT_TRUE(readSolution(level, solution));
    const auto run = replayUntil(solution, solution.lastMs + 200);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    if (level < LevelCount) {
        // The next level is on, with the extra life of a level won with all balls.
        EXPECT_EQ(run.dump["screenState"], ScreenPlay);
        EXPECT_EQ(run.dump["level"], level + 1);
        EXPECT_EQ(run.dump["lives"], StartLives + 1);
    } else {
        // After the last level the ending story runs; the time stays as it was.
        EXPECT_EQ(run.dump["screenState"], ScreenEnding);
        EXPECT_EQ(run.dump["level"], level);
        EXPECT_EQ(run.dump["lives"], StartLives);
        EXPECT_EQ(run.dump["timeLeft"], solution.timeLeft);
    }
    // 10 a stone and the time bonus for exactly the promised time left.
    EXPECT_EQ(run.dump["score"], solution.score);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionReplay, ::testing::Range(1, LevelCount + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
