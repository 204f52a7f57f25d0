// Damaged level files: the game reads what it can, shows no box (a level file never
// does), plays the level it got, and still answers the keys that end a game and quit.
#include <gtest/gtest.h>

#include "badinput/sample_files.h"
#include "badinput/scenario.h"

namespace badinput {
namespace {

// Start a game, steer both ways, then Esc to the highscores, to the menu and out.
// Spare Escapes cover a game that ended by itself (game over, or time up).
Script playThenQuit() {
    Script script;
    script.toMenu().startGame(1500).hold(2000, 4000, "Left").hold(4000, 7000, "Right");
    for (std::uint32_t at = 9000; at <= 21000; at += 2000) script.press(at, "Escape");
    return script;
}


std::string builtLevel() {
    DataTree tree;
    return tree.read("level/level1.dat");
}

struct LevelCase {
    const char* name;
    std::string (*bytes)();
};

const LevelCase levelCases[] = {
    {"Empty", [] { return std::string(); }},
    {"HeaderOnly", [] { return std::string("Z\x05\x10\x30\x01"); }},
    {"CutInTheFirstRows", [] { return builtLevel().substr(0, 60); }},
    {"Binary", [] { return randomBytes(700, 1); }},
    {"BinaryWithoutLineEnds", [] {
         std::string bytes = randomBytes(4000, 2);
         for (char& c : bytes) if (c == '\n' || c == '\r' || c == 26 || c == '~') c = '#';
         return bytes;
     }},
    {"Huge", [] { return builtLevel() + randomBytes(16u << 20, 3); }},
    {"OpenBorders", [] {
         // No wall anywhere: every cell of the file is empty, the ball in the middle.
         return samples::levelFile(90, 3, 45, 45, 0, std::vector<std::string>(17, std::string(18, '0')));
     }},
    {"BallStartsRightOfTheField", [] { return samples::levelFile(90, 3, 127, 50, 0, {}); }},
    {"BallStartsBelowTheScreen", [] { return samples::levelFile(90, 3, 50, 120, 1, {}); }},
    {"BallStartsAtTheOrigin", [] { return samples::levelFile(90, 3, 0, 0, 2, {}); }},
    {"NegativeHeader", [] { return samples::levelFile('\x90', '\xF0', '\x80', '\xFF', '\xFE', {}); }},
    {"EveryCellADeathStone", [] {
         return samples::levelFile(90, 3, 45, 45, 0, std::vector<std::string>(17, std::string(18, '>')));
     }},
    {"ValuesOutsideTheStoneKinds", [] {
         return samples::levelFile(90, 3, 45, 45, 0, std::vector<std::string>(17, std::string("=?@ABCDEFGHIJKLMN=")));
     }},
};

void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.name; }

class DamagedLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(DamagedLevel, GameGoesOnAndQuits) {
    DataTree tree;
    tree.write("level/level1.dat", GetParam().bytes());
    const auto before = tree.snapshot();
    const Outcome outcome = runGame(tree.path(), playThenQuit(), runFor(RunMs));

    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    // It quit by itself, from the menu, before the run's end: it kept answering.
    EXPECT_LT(outcome.timeMs(), RunMs);
    EXPECT_EQ(outcome.screenState(), 6);
    // The level was played (a file that asks for few stones may be won at once).
    EXPECT_GT(outcome.dump["playFrames"].get<int>(), 0);
    EXPECT_GE(outcome.dump["level"].get<int>(), 1);
    // A level file never shows a box.
    EXPECT_EQ(outcome.messages(), Messages{});
    // Nothing of the data tree was changed or left behind (no highscore was saved).
    EXPECT_EQ(tree.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedLevel, ::testing::ValuesIn(levelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A level file that is not there reads as the reset field, colour-0 stones inside
// walls, and the game plays it without a box.
TEST(MissingLevel, PlaysTheResetField) {
    DataTree tree;
    tree.remove("level/level1.dat");
    Script script;
    script.toMenu().startGame(1500);
    const Outcome outcome = runGame(tree.path(), script, runFor(2000));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null());
    EXPECT_EQ(outcome.screenState(), 0);
    const auto& grid = outcome.dump["grid"];
    for (int column = 1; column <= 16; ++column) {
        EXPECT_EQ(grid[column][0].get<int>(), 13) << column;
        EXPECT_EQ(grid[column][16].get<int>(), 13) << column;
    }
    for (int row = 0; row <= 16; ++row) {
        EXPECT_EQ(grid[0][row].get<int>(), 13) << row;
        EXPECT_EQ(grid[18][row].get<int>(), 13) << row;
    }
    EXPECT_EQ(outcome.messages(), Messages{});
}

}  // namespace
}  // namespace badinput
