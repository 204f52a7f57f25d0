// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged level files: the game reads what it can and plays the level it got, and
// still answers the keys that end a game and quit; a file it cannot play (missing,
// too large, or a header that puts the ball outside the field or counts below zero)
// gets one box naming it, and the menu comes back.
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
    {"HeaderOnly", [] { return std::string("Z\x05\x10\x30\x01"); }},
    {"CutInTheFirstRows", [] { return builtLevel().substr(0, 60); }},
    {"BinaryWithoutLineEnds", [] {
         std::string bytes = randomBytes(4000, 2);
         for (char& c : bytes) if (c == '\n' || c == '\r' || c == 26 || c == '~') c = '#';
         bytes.replace(0, 5, "Z\x05\x10\x30\x01");  // a header the game can play
         return bytes;
     }},
    {"OpenBorders", [] {
         // No wall anywhere: every cell of the file is empty, the ball in the middle.
         return samples::levelFile(90, 3, 45, 45, 0, std::vector<std::string>(17, std::string(18, '0')));
     }},
    {"NegativeColour", [] { return samples::levelFile(90, 3, 45, 45, '\xFE', {}); }},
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

struct RefusedCase {
    const char* name;
    std::string (*bytes)();  // null: no file at all
    const char* why;         // the box after the file's name, UTF-8
};

const RefusedCase refusedCases[] = {
    {"Missing", nullptr, ": Die Datei fehlt"},
    {"Empty", [] { return std::string(); }, ", Zeile 1: Die Datei ist leer"},
    {"ShortHeader", [] { return std::string("Z\x05", 2); }, ", Zeile 1: Die Datei endet nach 2 der f\u00fcnf Kopfbytes"},
    {"Binary", [] { return randomBytes(700, 1); }, ", Zeile 1: Die Steinzahl ist negativ (-21)"},
    {"Huge", [] { return builtLevel() + randomBytes(16u << 20, 3); }, ": Die Datei ist zu gro\u00df"},
    {"BallStartsRightOfTheField", [] { return samples::levelFile(90, 3, 127, 50, 0, {}); },
     ", Zeile 1: Der Ball startet au\u00dferhalb des Spielfelds"},
    {"BallStartsBelowTheScreen", [] { return samples::levelFile(90, 3, 50, 120, 1, {}); },
     ", Zeile 1: Der Ball startet au\u00dferhalb des Spielfelds"},
    {"BallStartsAtTheOrigin", [] { return samples::levelFile(90, 3, 0, 0, 2, {}); },
     ", Zeile 1: Der Ball startet au\u00dferhalb des Spielfelds"},
    {"NegativeTime", [] { return samples::levelFile('\x90', 3, 45, 45, 0, {}); },
     ", Zeile 1: Die Zeit ist negativ (-11200)"},
    {"NegativeCount", [] { return samples::levelFile(90, '\xF0', 45, 45, 0, {}); },
     ", Zeile 1: Die Steinzahl ist negativ (-16)"},
};

void PrintTo(const RefusedCase& level, std::ostream* out) { *out << level.name; }

class RefusedLevel : public ::testing::TestWithParam<RefusedCase> {};

// A new game on such a level: the box, no play frame, the menu with its music, and
// the menu's keys still work (Esc quits).
TEST_P(RefusedLevel, OneBoxNamingTheFileThenTheMenu) {
    DataTree tree;
    if (GetParam().bytes) tree.write("level/level1.dat", GetParam().bytes());
    else tree.remove("level/level1.dat");
    const auto before = tree.snapshot();
    Script script;
    script.toMenu().startGame(1500).press(4000, "Escape");
    const Outcome outcome = runGame(tree.path(), script, runFor(RunMs));

    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    ASSERT_FALSE(outcome.dump.is_null()) << outcome.errors;
    EXPECT_EQ(outcome.messages(),
              (Messages{{"Error", std::string("Fehler beim Laden des Levels \"level\\level1.dat\"") + GetParam().why}}));
    EXPECT_EQ(outcome.dump["playFrames"].get<int>(), 0);
    EXPECT_LT(outcome.timeMs(), RunMs);  // quit by the menu's Esc
    EXPECT_EQ(outcome.dump["lives"].get<int>(), 3);
    // The menu's music came after the game's, which the box stopped.
    std::vector<int> music;
    for (const auto& call : outcome.dump["sounds"])
        if (call["call"] == "music") music.push_back(call["id"].get<int>());
    ASSERT_GE(music.size(), 2u);
    EXPECT_NE(music.back(), music[music.size() - 2]);
    EXPECT_EQ(tree.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedLevel, ::testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace badinput
