// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's level as bytes: the game's own level reader reads back what it wrote,
// and the header never takes a byte a text-mode reader would change.
#include <gtest/gtest.h>

#include "editor/level_bytes.h"
#include "play/level_parser.h"

// Turns levels into bytes with levelFileBytes and hands them to parseLevel, so the writer is held
// to what the game's reader accepts. The grid runs through the values 0 to StoneDeath along its
// diagonals, which puts different kinds in neighbouring cells. A second test checks the header
// codes one by one.
TEST(LevelBytes, TheGamesReaderReadsBackEveryKindInEveryCell) {
    LoadedLevel level = emptyLevel();
    for (int column = 0; column < LevelColumns; ++column)
        for (int row = 0; row < LevelRows; ++row) level.grid[column][row] = (column + row) % (StoneDeath + 1);
    level.timeLeft = 2300;
    level.stonesLeft = 9;
    level.ballX = 6 * 40;
    level.ballY = 6 * 70;
    level.ballColour = 3;
    const ParsedLevel parsed = parseLevel(levelFileBytes(level));
    ASSERT_FALSE(parsed.fault) << parsed.fault->reason;
    const LoadedLevel& read = parsed.level;
    EXPECT_EQ(read.timeLeft, level.timeLeft);
    EXPECT_EQ(read.stonesLeft, level.stonesLeft);
    EXPECT_EQ(read.ballX, level.ballX);
    EXPECT_EQ(read.ballY, level.ballY);
    EXPECT_EQ(read.ballColour, level.ballColour);
    for (int column = 0; column < LevelColumns; ++column)
        for (int row = 0; row < LevelRows; ++row)
            EXPECT_EQ(read.grid[column][row], level.grid[column][row]) << column << ", " << row;
}

// The direction says which way to leave a code that may not stand: 13 gives 14 going up and 12
// going down, while 12 stays. Results also keep within 1 to 127, so -5 becomes 1 and 128 becomes
// 127.
TEST(LevelBytes, HeaderCodesStepOverWhatATextReaderChanges) {
    const struct {
        int code;
        int direction;
        int expected;
    } cases[] = {
        {12, 1, 12}, {13, 1, 14}, {13, -1, 12}, {10, 1, 11}, {10, -1, 9}, {26, 1, 27}, {26, -1, 25},
        {0, -1, 1},  {-5, -1, 1}, {128, 1, 127}, {127, 1, 127},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHeaderCode(c.code, c.direction), c.expected) << c.code << " going " << c.direction;
}
