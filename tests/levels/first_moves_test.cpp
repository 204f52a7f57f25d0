// SPDX-License-Identifier: GPL-3.0-or-later
// Level 4 starts the ball beside a column of death stones: whatever the player's first
// steer, left or right and however long, the ball comes through its first rise.
#include <gtest/gtest.h>

#include <string>

#include "level_support.h"

using namespace levels;

namespace {

TEST(FirstMoves, LevelFourKeepsTheBallThroughItsFirstRiseAfterAnyFirstSteer) {
    // The game's first frame comes at 667 ms; the first rise to the turn at the top takes 142 frames.
    for (const char* key : {"Right", "Left"}) {
        for (const int holdMs : {50, 150, 250, 400, 700, 1000, 1500}) {
            SCOPED_TRACE(std::string(key) + " for " + std::to_string(holdMs) + " ms");
            const std::string keys = "100 press Escape\n600 press Return\n650 down " + std::string(key) + "\n" +
                                     std::to_string(650 + holdMs) + " up " + key + "\n";
            const testing_support::RunResult run =
                testing_support::runHeadless({"--start-level", "4", "--run-ms", "3300"}, keys);
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(run.dump["level"], 4);
            EXPECT_EQ(run.dump["screenState"], ScreenPlay);
            EXPECT_EQ(run.dump["lives"], 3);
            EXPECT_GT(run.dump["playFrames"].get<int>(), 142);
        }
    }
}

}  // namespace
