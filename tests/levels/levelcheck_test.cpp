// SPDX-License-Identifier: GPL-3.0-or-later
// levelcheck passes every shipped level and names each fault of a damaged one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "level_support.h"
#include "support/test_support.h"

using namespace levels;

namespace {

// Offsets into a level file of five header bytes and 17 lines of 18 cells.
constexpr std::size_t HeaderBytes = 5;
constexpr std::size_t LineLength = 36;
std::size_t cellAt(int column, int row) { return HeaderBytes + LineLength * row + 2 * column; }

TEST(LevelCheck, PassesEveryShippedLevel) {
    std::vector<std::string> files;
    for (int level = 1; level <= LevelCount; ++level) files.push_back(shippedLevel(level).string());
    const ToolRun run = runTool("levelcheck", files);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("all 14 file(s) are sound"), std::string::npos) << run.output;
    // No shipped level warns either, of gaps one row high or of anything else.
    EXPECT_EQ(run.output.find("warning: "), std::string::npos) << run.output;
}

TEST(LevelCheck, DrawsTheMapAsTheLoaderReadIt) {
    // Level 1 starts the ball in colour 0 under an arch of colour-0 stones.
    const ToolRun run = runTool("levelcheck", {shippedLevel(1).string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("(played as level 1)"), std::string::npos);
    EXPECT_NE(run.output.find("   0   # # # # # # # # # # # # # # # # # #"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("   3   # . . . A . . . A A . . . A . . . #"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("@"), std::string::npos);
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* says;  // a phrase the report must hold
    bool error;        // false: a warning only, the check still passes
};

class LevelCheckDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(LevelCheckDamage, IsReportedInPlainWords) {
    const Damage& damage = GetParam();
    std::string bytes = readFile(shippedLevel(1));
    ASSERT_EQ(bytes.size(), HeaderBytes + 17 * LineLength);
    damage.apply(bytes);
    testing_support::TempDir dir;
    dir.write("level1.dat", bytes);
    const ToolRun run = runTool("levelcheck", {(dir / "level1.dat").string()});
    EXPECT_EQ(run.exitCode, damage.error ? 1 : 0) << run.output;
    EXPECT_NE(run.output.find(damage.says), std::string::npos) << run.output;
}

const Damage damages[] = {
    {"Untouched", [](std::string&) {}, "ok: 0 error(s), 0 warning(s)", false},
    {"OpenLeftBorder", [](std::string& b) { b[cellAt(0, 5)] = '0'; }, "the border is open at row 5, column 0", true},
    {"OpenRightBorder", [](std::string& b) { b[cellAt(17, 9)] = '0'; }, "the border is open at row 9, column 17",
     true},
    {"OpenTopRow", [](std::string& b) { b[cellAt(6, 0)] = '0'; }, "the border is open at row 0, column 6", true},
    {"OpenBottomRow", [](std::string& b) { b[cellAt(12, 16)] = '0'; }, "the border is open at row 16, column 12",
     true},
    {"ColourStoneInTheBorder", [](std::string& b) { b[cellAt(17, 7)] = '1'; },
     "the border at row 7, column 17 is a colour stone", true},
    {"PushStoneInTheBorder", [](std::string& b) { b[cellAt(0, 3)] = '6'; },
     "the border at row 3, column 0 is a push stone", true},
    {"LetterForAStone", [](std::string& b) { b[cellAt(4, 8)] = 'Z'; }, "row 8, column 4 holds \"Z\" (code 90)", true},
    {"ByteBelowZero", [](std::string& b) { b[cellAt(9, 12)] = '#'; }, "row 12, column 9 holds \"#\" (code 35)", true},
    {"CountAboveTheStones", [](std::string& b) { b[1] = 9; }, "asks for 9 stones, but only 8 colour stones", true},
    {"CountOfNothing", [](std::string& b) { b[1] = 0; }, "the level can never be won", true},
    {"StonesOfAColourNobodyGives", [](std::string& b) { b[cellAt(4, 3)] = '3'; },
     "only 7 colour stones have a colour the ball can take", true},
    {"BallInAStone", [](std::string& b) { b[2] = 24; b[3] = 18; }, "inside the stone at row 3, column 4", true},
    {"BallLeftOfThePlayArea", [](std::string& b) { b[2] = 5; },
     "line 1: the ball starts at (30, 426), not wholly inside the play area (35, 35) to (595, 560); the game refuses",
     true},
    {"NegativeTime", [](std::string& b) { b[0] = static_cast<char>(0xF6); },
     "line 1: the level time is negative (-1000 frames); the game refuses the level", true},
    {"NegativeCount", [](std::string& b) { b[1] = static_cast<char>(0xFF); },
     "line 1: the count of stones to clear is negative (-1); the game refuses the level", true},
    {"RowEndedBeforeItsLastCell", [](std::string& b) { b[cellAt(3, 4) + 1] = '~'; },
     "row 4, column 17 is never read (its row ends early)", true},
    {"BallBelowThePlayArea", [](std::string& b) { b[3] = 91; }, "not wholly inside the play area", true},
    {"CarriageReturnInTheHeader", [](std::string& b) { b[0] = 13; }, "header byte 1 (level time) is 13", true},
    {"CtrlZInTheHeader", [](std::string& b) { b[4] = 26; }, "header byte 5 (ball colour) is 26, Ctrl-Z", true},
    {"LineFeedInTheHeader", [](std::string& b) { b[0] = 10; }, "header byte 1 (level time) is 10, a line feed",
     false},
    {"EndsEarly", [](std::string& b) { b.resize(HeaderBytes + 5 * LineLength + 7); }, "the file ends in row 5",
     true},
    // The text-mode reader takes a carriage return and line feed as one line end.
    {"WindowsLineEnds",
     [](std::string& b) {
         for (std::size_t at = b.find('\n'); at != std::string::npos; at = b.find('\n', at + 2)) b.insert(at, "\r");
     },
     "ok: 0 error(s), 0 warning(s)", false},
    {"CtrlZInTheBody", [](std::string& b) { b[cellAt(3, 8) + 1] = 26; }, "the file ends in row 8, column 3", true},
    {"DeathStraightAbove", [](std::string& b) { b[cellAt(8, 6)] = '>'; },
     "straight into the death stone at row 6, column 8", false},
    // Level 1 starts the ball in cell (8, 12).
    {"DeathRightOfTheStart", [](std::string& b) { b[cellAt(9, 12)] = '>'; },
     "right beside the death stone at row 12, column 9", false},
    {"DeathLeftOfTheStart", [](std::string& b) { b[cellAt(7, 12)] = '>'; },
     "right beside the death stone at row 12, column 7", false},
    {"DeathStraightBelow", [](std::string& b) { b[cellAt(8, 15)] = '>'; },
     "the death stone at row 15, column 8 lies straight below", false},
    // A wall between them catches the ball first; a death stone a column further out
    // is no longer beside it.
    {"DeathBelowAWall",
     [](std::string& b) {
         b[cellAt(8, 14)] = '=';
         b[cellAt(8, 15)] = '>';
     },
     "ok: 0 error(s), 0 warning(s)", false},
    {"DeathTwoColumnsAside", [](std::string& b) { b[cellAt(10, 12)] = '>'; }, "ok: 0 error(s), 0 warning(s)",
     false},
};

INSTANTIATE_TEST_SUITE_P(Faults, LevelCheckDamage, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball wedged in a gap one row high bounces every 5 or 6 frames until it is steered
// out. one_row_gaps.dat has such gaps under the top border and between two walls; in
// two_row_gaps.dat the same walls stand a row further apart, and the one row between a
// wall and a death stone costs the ball instead of trapping it.
TEST(LevelCheck, WarnsOfGapsOneRowHighOnly) {
    struct Case {
        const char* fixture;
        std::vector<std::string> gaps;  // every gap warning, in the report's order
    };
    const Case cases[] = {
        {"one_row_gaps.dat",
         {"row 1, columns 9 to 13 are a gap one row high", "row 7, columns 13 to 15 are a gap one row high"}},
        {"two_row_gaps.dat", {}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = std::filesystem::path(KNODDEL_SOURCE_DIR) / "tests/fixtures/levels" / c.fixture;
        const ToolRun run = runTool("levelcheck", {file.string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::vector<std::string> gaps;
        for (std::size_t at = run.output.find("warning: "); at != std::string::npos;
             at = run.output.find("warning: ", at + 1)) {
            const std::size_t start = at + 9;
            const std::size_t end = run.output.find(": the ball", start);
            gaps.push_back(run.output.substr(start, end - start));
        }
        EXPECT_EQ(gaps, c.gaps) << c.fixture << "\n" << run.output;
    }
}

// A path that is no level file is named with its reason, and the others are checked;
// a FIFO is never opened for good.
TEST(LevelCheck, FailsForWhatIsNoLevelFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir / "folder.dat");
    ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
    const ToolRun run = runTool("levelcheck", {(dir / "level1.dat").string(), (dir / "folder.dat").string(),
                                               (dir / "fifo.dat").string(), shippedLevel(2).string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("level1.dat: does not exist"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("folder.dat: is not a regular file"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("fifo.dat: is not a regular file"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3 of 4 file(s) have errors"), std::string::npos) << run.output;
}

}  // namespace
