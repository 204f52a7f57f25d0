// SPDX-License-Identifier: GPL-3.0-or-later
// The level reader on bytes alone: what the header and the cells read as, the cells
// a file leaves alone, the text-mode reading, and the header faults that keep a
// level from being played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/level_parser.h"
#include "play/stone_kinds.h"
#include "play_world.h"

using namespace play_test;

namespace {

std::vector<Row> blankRows() { return std::vector<Row>(17, Row(18, '0')); }

TEST(LevelParser, CellsTheFileLeavesAloneAreMarkedNotRead) {
    // Row 1 ends after two cells: column 17 of row 1 is not the file's.
    std::string text = levelText(10, 1, 40, 40, 0, {Row(18, '=')});
    text += "= 1~";
    const ParsedLevel parsed = parseLevel(text);
    ASSERT_FALSE(parsed.fault);
    EXPECT_EQ(parsed.level.grid[17][0], StoneWall);
    EXPECT_EQ(parsed.level.grid[1][1], StoneColourFirst);
    EXPECT_EQ(parsed.level.grid[2][1], StoneColourFirst);  // the reset's, not the file's
    EXPECT_EQ(parsed.level.grid[17][1], NotRead);
    EXPECT_EQ(parsed.level.grid[18][1], StoneWall);
    for (int column = 0; column < GridSize; ++column) {
        EXPECT_EQ(parsed.level.grid[column][17], NotRead) << column;
        EXPECT_EQ(parsed.level.grid[column][18], NotRead) << column;
    }
}

TEST(LevelParser, ReadsTheBytesAsATextStream) {
    const std::string lines = levelText(30, 5, 40, 40, 1, framed({"12345", "0>0<0"}));
    std::string crlf;
    for (char c : lines) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const ParsedLevel plain = parseLevel(lines);
    const ParsedLevel windows = parseLevel(crlf);
    ASSERT_FALSE(plain.fault);
    ASSERT_FALSE(windows.fault);
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row)
            ASSERT_EQ(windows.level.grid[column][row], plain.level.grid[column][row]) << column << "," << row;

    // Ctrl-Z ends the file: row 1 reads "~" in column 0 and everything after is lost.
    std::string cut = lines.substr(0, 5 + 36) + '\x1a' + lines.substr(5 + 36);
    const ParsedLevel ended = parseLevel(cut);
    EXPECT_EQ(ended.level.grid[1][1], StoneColourFirst);
    for (int row = 1; row <= 16; ++row) EXPECT_EQ(ended.level.grid[0][row], '~' - '0') << row;

    // A carriage return on its own is a character like any other: here a separator.
    std::string lone = lines;
    lone[5 + 36 + 3] = '\r';  // the blank after row 1, column 1
    EXPECT_EQ(parseLevel(lone).level.grid[2][1], plain.level.grid[2][1]);
}

TEST(LevelParser, HeaderFaultsSayTheLineAndTheReason) {
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // nullptr: the level plays
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"one byte", "\x05", "the file ends after 1 of its five header bytes"},
        {"four bytes, ball inside", std::string("\x05\x02\x28\x28", 4), nullptr},
        {"header only", std::string("\x05\x02\x28\x28\x00", 5), nullptr},
        {"time 0, count 0", levelText(0, 0, 40, 40, 0, blankRows()), nullptr},
        {"negative time", levelText(0xFF, 1, 40, 40, 0, blankRows()), "the level time is negative (-100 frames)"},
        {"negative count", levelText(10, 0x80, 40, 40, 0, blankRows()), "the count of stones to clear is negative (-128)"},
        {"ball left of the field", levelText(10, 1, 5, 40, 0, blankRows()),
         "the ball starts at (30, 240), not wholly inside the play area (35, 35) to (595, 560)"},
        {"negative colour", levelText(10, 1, 40, 40, 0x90, blankRows()), nullptr},
    };
    for (const auto& c : cases) {
        const ParsedLevel parsed = parseLevel(c.bytes);
        if (!c.reason) {
            EXPECT_FALSE(parsed.fault) << c.name << ": " << parsed.fault->reason;
            continue;
        }
        ASSERT_TRUE(parsed.fault) << c.name;
        EXPECT_EQ(parsed.fault->line, 1) << c.name;
        EXPECT_EQ(parsed.fault->reason, c.reason) << c.name;
        EXPECT_FALSE(parsed.fault->german.empty()) << c.name;
    }
}

// The ball, 21 pixels square, inside (35, 35) to (595, 560): the edges and one step
// past each of them.
TEST(LevelParser, BallStartsWhollyInsideThePlayArea) {
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {35, 35, true},   {34, 35, false},  {35, 34, false},   {574, 539, true},  {575, 539, false},
        {574, 540, false}, {-3486, 300, false}, {300, 756, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ballStartsInPlayArea(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

}  // namespace
