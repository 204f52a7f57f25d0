// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_world.h"

using namespace play_test;

namespace {


// No walls here: these rows serve tests that look at the header or at which file was read, not at
// the cells.
std::vector<Row> emptyRows() { return std::vector<Row>(17, Row(18, '0')); }

// What the loader leaves where the file says nothing: colour-0 stones inside walls.
int resetValue(int column, int row) {
    // Column 17 has no case of its own because the loader does not reset it: without a value from
    // the file it keeps what it held. Callers therefore stop at column 16.
    if (column == 0 || column == 18 || row == 0 || row == 16) return StoneWall;
    return StoneColourFirst;
}

TEST(LevelFile, EachLevelReadsItsFile) {
    // Level 3 reads level10.dat, level 14 reads level9.dat.
    const int fileOfLevel[15] = {0, 1, 2, 10, 4, 7, 6, 5, 3, 8, 14, 11, 12, 13, 9};
    PlayWorld world(rulesOnly);
    // The file number doubles as the time byte, so timeLeft tells which file was read: level 3
    // must give 10 * 100 = 1000.
    for (int file = 1; file <= 14; ++file) world.writeLevelFile(file, levelText(file, 0, 40, 40, 0, emptyRows()));
    for (int level = 1; level <= 14; ++level) {
        world.game->level = level;
        world.game->loadLevel();
        EXPECT_EQ(world.game->timeLeft, fileOfLevel[level] * 100) << "level " << level;
    }
    EXPECT_STREQ(levelFilePath(3), "level\\level10.dat");
    EXPECT_STREQ(levelFilePath(14), "level\\level9.dat");
    // Levels run from 1 to 14; the numbers just outside have no path.
    EXPECT_EQ(levelFilePath(0), nullptr);
    EXPECT_EQ(levelFilePath(15), nullptr);
}

TEST(LevelFile, HeaderAndCellsAreStoredByTheirCodes) {
    PlayWorld world(rulesOnly);
    std::vector<Row> rows = framed({"1234", "5678", "9:;<", "=>00"});
    // The time is the character '2', byte 50, so 5000 frames, which shows that header bytes are
    // taken raw while cells have '0' subtracted. Ball positions are stored in sixths: 60 * 6 = 360
    // and 70 * 6 = 420.
    world.writeLevelFile(1, levelText('2', 7, 60, 70, 3, rows));
    Game& g = *world.game;
    // A marker in a row the level file does not cover, to show that loading leaves it alone.
    g.grid[5][17] = 9;
    g.level = 1;
    g.loadLevel();
    EXPECT_EQ(g.timeLeft, '2' * 100);
    EXPECT_EQ(g.stonesLeft, 7);
    EXPECT_EQ(g.ballX, 360);
    EXPECT_EQ(g.ballY, 420);
    EXPECT_EQ(g.ballColour, 3);
    // A cell is its character minus '0', so the codes run on past the digits: ':' is 10, '=' is 13
    // and '>' is 14.
    const int expected[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g.grid[1 + c][1 + r], expected[r][c]) << c << "," << r;
    // Column 17 is a wall because the file's frame says so, column 18 because the reset does.
    for (int row = 0; row <= 16; ++row) {
        EXPECT_EQ(g.grid[17][row], StoneWall);
        EXPECT_EQ(g.grid[18][row], StoneWall);
    }
    EXPECT_EQ(g.grid[5][17], 9);  // rows 17 and 18 are never touched
    EXPECT_EQ(g.grid[5][18], 0);
}

TEST(LevelFile, StartColourOfFourOrMoreIsZero) {
    PlayWorld world(rulesOnly);
    // 127 is the largest byte that still reads as positive. Bytes from 128 up turn negative and
    // are not set to 0.
    for (int colour : {4, 9, 127}) {
        world.writeLevelFile(1, levelText(1, 1, 40, 40, colour, emptyRows()));
        world.game->level = 1;
        world.game->loadLevel();
        EXPECT_EQ(world.game->ballColour, 0) << colour;
    }
}

// A level the game cannot play changes nothing of the game and says why, naming
// the file: missing, or with a header that puts the ball outside or counts below 0.
TEST(LevelFile, UnplayableFileLeavesTheGameAsItWasAndSaysWhy) {
    const struct {
        const char* name;
        std::string bytes;  // not written for the missing file
        // The expected texts are single-byte Latin-1: \xFC is ü and \xDF is ß. The literal is
        // split before "erhalb" since its e would count as another hex digit.
        const char* said;
    } cases[] = {
        {"missing", "", "Fehler beim Laden des Levels \"level\\level4.dat\": Die Datei fehlt"},
        {"two header bytes", std::string("\x05\x02", 2),
         "Fehler beim Laden des Levels \"level\\level4.dat\", Zeile 1: Die Datei endet nach 2 der f\xFCnf Kopfbytes"},
        {"ball far left", levelText(10, 1, 0xFF, 40, 0, emptyRows()),
         "Fehler beim Laden des Levels \"level\\level4.dat\", Zeile 1: Der Ball startet au\xDF" "erhalb des Spielfelds"},
        {"negative time", levelText(0x90, 1, 40, 40, 0, emptyRows()),
         "Fehler beim Laden des Levels \"level\\level4.dat\", Zeile 1: Die Zeit ist negativ (-11200)"},
        {"negative count", levelText(10, 0xF0, 40, 40, 0, emptyRows()),
         "Fehler beim Laden des Levels \"level\\level4.dat\", Zeile 1: Die Steinzahl ist negativ (-16)"},
    };
    // The bad bytes are read as signed: 0xFF puts the ball at -1 * 6 = -6, 0x90 is -112 and so
    // -11200 frames, and 0xF0 is -16.
    for (const auto& c : cases) {
        PlayWorld world(rulesOnly);
        if (std::string(c.name) != "missing") world.writeLevelFile(4, c.bytes);
        Game& g = *world.game;
        // Every cell and header field gets a value the load would not leave by chance, so a fault
        // found after a partial write would show.
        for (auto& column : g.grid)
            for (int& cell : column) cell = 5;
        g.timeLeft = 111;
        g.stonesLeft = 22;
        g.ballX = 333;
        g.ballY = 444;
        g.ballColour = 2;
        g.level = 4;  // reads level4.dat
        EXPECT_FALSE(g.loadLevel()) << c.name;
        EXPECT_EQ(g.levelFault, c.said) << c.name;
        for (int column = 0; column < GridSize; ++column)
            for (int row = 0; row < GridSize; ++row) ASSERT_EQ(g.grid[column][row], 5) << c.name << column << "," << row;
        EXPECT_EQ(g.timeLeft, 111) << c.name;
        EXPECT_EQ(g.stonesLeft, 22) << c.name;
        EXPECT_EQ(g.ballX, 333) << c.name;
        EXPECT_EQ(g.ballY, 444) << c.name;
        EXPECT_EQ(g.ballColour, 2) << c.name;
    }
}

TEST(LevelFile, TildeEndsARowEarly) {
    PlayWorld world(rulesOnly);
    // Without rows this is just the five header bytes; the body is built by hand because levelText
    // cannot end a row early.
    std::string text = levelText(10, 3, 40, 40, 0, {});
    text += "=~";                                   // row 0: one wall, then the row ends
    text += "= 2 2~";                                // row 1: wall, two stones
    for (int row = 2; row <= 16; ++row) {
        for (int column = 0; column < 18; ++column) text += column == 17 ? "0~" : "0 ";  // "~" as the last separator
    }
    world.writeLevelFile(1, text);
    Game& g = *world.game;
    for (int row = 0; row <= 16; ++row) g.grid[17][row] = 6;  // left from an earlier level
    g.level = 1;
    g.loadLevel();
    EXPECT_EQ(g.grid[0][0], StoneWall);
    // The cells after the "~" come from the reset, which makes row 0 walls up to column 16.
    for (int column = 1; column <= 16; ++column) EXPECT_EQ(g.grid[column][0], StoneWall) << column;
    // Column 17 is neither read nor reset in a row cut short, so the earlier level's 6 survives.
    EXPECT_EQ(g.grid[17][0], 6);
    EXPECT_EQ(g.grid[1][1], 2);
    EXPECT_EQ(g.grid[2][1], 2);
    for (int column = 3; column <= 16; ++column) EXPECT_EQ(g.grid[column][1], StoneColourFirst) << column;
    EXPECT_EQ(g.grid[17][1], 6);
}

TEST(LevelFile, FileEndingInTheBodyReadsTildes) {
    PlayWorld world(rulesOnly);
    Game& g = *world.game;
    // The header and nothing else: every row reads "~" in column 0 and ends.
    world.writeLevelFile(1, std::string("\x05\x02\x28\x28\x01", 5));
    g.level = 1;
    ASSERT_TRUE(g.loadLevel()) << g.levelFault;
    EXPECT_EQ(g.timeLeft, 500);
    EXPECT_EQ(g.stonesLeft, 2);
    EXPECT_EQ(g.ballX, 240);
    EXPECT_EQ(g.ballY, 240);
    EXPECT_EQ(g.ballColour, 1);
    for (int row = 0; row <= 16; ++row) {
        // The end mark is stored like any other character: 126 - 48 = 78.
        EXPECT_EQ(g.grid[0][row], '~' - '0') << row;
        for (int column = 1; column <= 16; ++column) ASSERT_EQ(g.grid[column][row], resetValue(column, row));
    }

    // Two whole rows, then the end: the rest of the rows get 78 in column 0.
    std::vector<Row> rows = framed({"1111"});
    // Keeps the top wall and the "1111" row, so the file ends exactly at a row boundary.
    rows.resize(2);
    world.writeLevelFile(1, levelText(9, 4, 40, 40, 1, rows));
    ASSERT_TRUE(g.loadLevel()) << g.levelFault;
    EXPECT_EQ(g.timeLeft, 900);
    EXPECT_EQ(g.grid[1][1], 1);
    EXPECT_EQ(g.grid[17][1], StoneWall);
    for (int row = 2; row <= 16; ++row) EXPECT_EQ(g.grid[0][row], 78) << row;
}

TEST(LevelFile, BytesOutsideTheAlphabetAreStoredAsTheyAre) {
    PlayWorld world(rulesOnly);
    std::vector<Row> rows = framed({"@"});
    // Rows are indexed row first but the grid column first, so rows[1][2] arrives in grid[2][1].
    // 0xC8 reads as -56, and -56 - 48 stores -104.
    rows[1][2] = static_cast<char>(0xC8);
    rows[1][3] = '!';
    // Header bytes at their extremes: 0x7F is the largest count that is not negative, and 0x85
    // reads as 133 - 256 = -123, which the limit on start colours lets through.
    world.writeLevelFile(1, levelText(100, 0x7F, 0x10, 0x50, 0x85, rows));
    Game& g = *world.game;
    g.level = 1;
    ASSERT_TRUE(g.loadLevel()) << g.levelFault;
    EXPECT_EQ(g.timeLeft, 100 * 100);
    EXPECT_EQ(g.stonesLeft, 127);
    EXPECT_EQ(g.ballX, 16 * 6);
    EXPECT_EQ(g.ballY, 80 * 6);
    EXPECT_EQ(g.ballColour, -123);  // a start colour of 128 or more reads as negative
    EXPECT_EQ(g.grid[1][1], '@' - '0');
    EXPECT_EQ(g.grid[2][1], -56 - '0');
    EXPECT_EQ(g.grid[3][1], '!' - '0');
}

TEST(LevelFile, LineEndsDoNotMatter) {
    const std::vector<Row> rows = framed({"12345", "0>0<0", "", "6789:;"});
    const std::string lines = levelText(30, 5, 40, 40, 1, rows);
    // One variant ends lines with CR LF, the other has no line ends at all: a line feed is just a
    // separator between two cells, as a blank is.
    std::string crlf, blanks;
    for (char c : lines) {
        if (c == '\n') crlf += "\r\n";
        else crlf += c;
        blanks += c == '\n' ? ' ' : c;
    }
    PlayWorld world(rulesOnly);
    Game& g = *world.game;
    g.level = 1;
    world.writeLevelFile(1, lines);
    g.loadLevel();
    // The whole grid is copied as one run of GridSize * GridSize values, so the rows no file
    // reaches are compared too.
    std::vector<int> expected(&g.grid[0][0], &g.grid[0][0] + GridSize * GridSize);
    for (const std::string& variant : {crlf, blanks}) {
        // Cleared to 0 so that a load which stored nothing cannot pass on the previous result.
        // Rows 17 and 18 are 0 in the fresh game as well, so they still match.
        for (auto& column : g.grid)
            for (int& cell : column) cell = 0;
        world.writeLevelFile(1, variant);
        g.loadLevel();
        EXPECT_EQ(std::vector<int>(&g.grid[0][0], &g.grid[0][0] + GridSize * GridSize), expected);
    }
}

TEST(LevelFile, RestartBringsClearedStonesBack) {
    PlayWorld world(rulesOnly);
    world.writeLevelFile(1, levelText(10, 2, 40, 40, 0, framed({"11", "5"})));
    Game& g = *world.game;
    world.setUpRules(1);
    // Played state is imitated by hand: two stones gone, one cell filled that the file has empty,
    // and count and time run down.
    g.grid[1][1] = 0;
    g.grid[1][2] = 0;
    g.grid[1][3] = 5;
    g.stonesLeft = 1;
    g.timeLeft = 3;
    // The second set-up must take everything from the file again, including the empty cell and the
    // time of 10 * 100.
    world.setUpRules(1);
    EXPECT_EQ(g.grid[1][1], 1);
    EXPECT_EQ(g.grid[1][2], 5);
    EXPECT_EQ(g.grid[1][3], 0);
    EXPECT_EQ(g.stonesLeft, 2);
    EXPECT_EQ(g.timeLeft, 1000);
}

}  // namespace
