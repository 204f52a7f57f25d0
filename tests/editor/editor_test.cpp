// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor driven headless: building, saving, refusing, test play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_support.h"

using testing_support::readFile;
using testing_support::RunResult;
using testing_support::TempDir;

namespace {

constexpr int Columns = 18;
constexpr int Rows = 17;

// A level file as the game reads it, written here cell by cell: walls all round,
// the given cells, blanks between cells and a line end after each row.
struct LevelPicture {
    unsigned char header[5] = {40, 0, 50, 85, 0};
    char cells[Columns][Rows] = {};

    LevelPicture() {
        for (int column = 0; column < Columns; ++column)
            for (int row = 0; row < Rows; ++row)
                cells[column][row] = column == 0 || column == Columns - 1 || row == 0 || row == Rows - 1 ? '=' : '0';
    }
    std::string bytes() const {
        std::string out(reinterpret_cast<const char*>(header), 5);
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column) {
                out += cells[column][row];
                out += column == Columns - 1 ? '\n' : ' ';
            }
        return out;
    }
};

RunResult edit(const std::filesystem::path& file, const std::string& script, int runMs = 3000) {
    return testing_support::runHeadless({"--edit", file.string(), "--run-ms", std::to_string(runMs)}, script);
}

int levelcheck(const std::filesystem::path& file) {
    const std::string command = testing_support::shellQuote(std::string(KNODDEL_TOOLS_DIR) + "/levelcheck") + " " +
                                testing_support::shellQuote(file.string()) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The middle of a cell, in pixels of the picture.
std::string at(int column, int row) { return std::to_string(35 * column + 17) + " " + std::to_string(35 * row + 17); }

}  // namespace

TEST(Editor, BuildsASmallLevelAndSavesTheFileTheGameReads) {
    TempDir dir;
    const auto file = dir / "mine.dat";
    const std::string script =
        "100 click " + at(3, 3) + "\n"                     // a red colour stone (the first choice)
        "200 drag " + at(5, 4) + " " + at(8, 4) + "\n"     // four more in a row
        "300 press 2\n"                                     // a yellow colour stone
        "400 click " + at(12, 6) + "\n"
        "500 press Tab\n600 press Tab\n650 press Tab\n"     // past green and blue to the red push stone
        "700 click " + at(10, 10) + "\n"
        "800 press 0\n900 rclick " + at(6, 4) + "\n"        // empty again, with the right button
        "1000 press 1\n"                                    // the red stone once more
        "1200 press K\n1300 press 1\n1400 click " + at(14, 13) + "\n"  // the count held at 5
        "1500 press 9\n1600 click " + at(2, 12) + "\n"      // a changer to red
        "1700 press B\n1800 click 311 410\n"                // the ball's middle there
        "1900 press C\n"                                    // ball yellow
        "2000 press Plus\n2100 down Shift\n2110 press Plus\n2200 up Shift\n2300 press Minus\n"
        "2400 press S\n";
    const RunResult run = edit(file, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;

    LevelPicture expected;
    // 4000 frames + 100 + 1000 - 100; five stones held by K although six are there;
    // the ball's left edge at 311 - 10 in steps of 6, its top at 410 - 10.
    expected.header[0] = 50;
    expected.header[1] = 5;
    expected.header[2] = 50;
    expected.header[3] = 67;
    expected.header[4] = 1;
    for (const auto& [column, row] : {std::pair{3, 3}, {5, 4}, {7, 4}, {8, 4}, {14, 13}}) expected.cells[column][row] = '1';
    expected.cells[12][6] = '2';
    expected.cells[10][10] = '5';
    expected.cells[2][12] = '9';
    EXPECT_EQ(readFile(file), expected.bytes());
    EXPECT_EQ(levelcheck(file), 0);
    EXPECT_EQ(run.dump["editor"]["saves"], 1);
    EXPECT_TRUE(run.dump["findings"].empty()) << run.dump["findings"].dump();
    EXPECT_EQ(run.dump["editHeader"]["countByHand"], true);
}

TEST(Editor, RefusesToSaveALevelWithAnErrorAndShowsIt) {
    TempDir dir;
    const auto file = dir / "old.dat";
    LevelPicture old;
    old.header[1] = 1;
    old.cells[4][4] = '1';
    dir.write("old.dat", old.bytes());
    // An open border at row 5 of column 0, then a try to save; then undone and saved.
    const RunResult refused = edit(file, "100 rclick " + at(0, 5) + "\n200 press S\n");
    ASSERT_EQ(refused.exitCode, 0) << refused.output;
    EXPECT_EQ(readFile(file), old.bytes()) << "the old file stays as it was";
    EXPECT_EQ(refused.dump["editor"]["refusedSaves"], 1);
    ASSERT_EQ(refused.dump["messages"].size(), 1u);
    EXPECT_NE(refused.dump["messages"][0]["text"].get<std::string>().find("Rand offen: Zeile 5, Spalte 0"),
              std::string::npos);
    bool marked = false;
    for (const auto& finding : refused.dump["findings"])
        if (finding["error"] == true && finding["cells"] == nlohmann::json::array({{0, 5}})) marked = true;
    EXPECT_TRUE(marked) << refused.dump["findings"].dump();

    const RunResult mended = edit(file, "100 rclick " + at(0, 5) + "\n200 press U\n300 click " + at(6, 6) + "\n400 press S\n");
    old.header[1] = 2;
    old.cells[6][6] = '1';
    EXPECT_EQ(readFile(file), old.bytes()) << mended.dump["findings"].dump();
}

// A gap one row high is a warning in the panel: its German text, its row's cells marked.
TEST(Editor, MarksAGapOneRowHighAsAWarning) {
    TempDir dir;
    const auto file = dir / "gaps.dat";
    dir.write("gaps.dat", readFile(std::filesystem::path(KNODDEL_SOURCE_DIR) / "tests/fixtures/levels/one_row_gaps.dat"));
    const RunResult run = edit(file, "100 press U\n", 500);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& findings = run.dump["findings"];
    ASSERT_EQ(findings.size(), 2u) << findings.dump();
    EXPECT_EQ(findings[0]["error"], false);
    EXPECT_EQ(findings[0]["text"], "L\u00fccke eine Zeile hoch: Zeile 1, Spalten 9-13");
    EXPECT_EQ(findings[0]["cells"], nlohmann::json::array({{9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}}));
    EXPECT_EQ(findings[1]["text"], "L\u00fccke eine Zeile hoch: Zeile 7, Spalten 13-15");
    EXPECT_EQ(findings[1]["cells"], nlohmann::json::array({{13, 7}, {14, 7}, {15, 7}}));
}

TEST(Editor, TestPlayClearsAStoneAndComesBackToTheEditor) {
    TempDir dir;
    const auto file = dir / "one.dat";
    LevelPicture level;
    level.header[1] = 1;
    level.header[2] = 50;  // the ball at (300, 300), under the stone
    level.header[3] = 50;
    level.cells[8][2] = '1';
    dir.write("one.dat", level.bytes());
    // T at once; the ball rises into the stone and the level is won; then a choice
    // in the palette shows the editor taking keys again.
    const RunResult run = edit(file, "100 press T\n3000 press 4\n", 5000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["score"], 10) << "the stone was cleared in the real game";
    EXPECT_GT(run.dump["playFrames"].get<int>(), 50);
    EXPECT_EQ(run.dump["editor"]["testPlays"], 1);
    EXPECT_EQ(run.dump["editor"]["kind"], 4) << "back in the editor";
    EXPECT_EQ(run.dump["editGrid"][8][2], 1) << "the edited level keeps its stone";
    bool removedSound = false;
    for (const auto& sound : run.dump["sounds"]) removedSound |= sound["call"] == "effect" && sound["id"] == 5;
    EXPECT_TRUE(removedSound);
    EXPECT_EQ(readFile(file), level.bytes()) << "test play writes nothing into the file";
}

TEST(Editor, SolverVerdictsComeWhileTheEditorGoesOnDrawing) {
    TempDir dir;
    LevelPicture winnable;
    winnable.header[1] = 1;
    winnable.header[2] = 50;
    winnable.header[3] = 50;
    winnable.cells[8][2] = '1';
    LevelPicture walledIn = winnable;  // the same stone, with walls all round it
    for (int column = 7; column <= 9; ++column)
        for (int row = 1; row <= 3; ++row)
            if (column != 8 || row != 2) walledIn.cells[column][row] = '=';
    const struct {
        const char* name;
        const LevelPicture& level;
        const char* verdict;
    } cases[] = {{"winnable.dat", winnable, "found"}, {"walled.dat", walledIn, "notFound"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.level.bytes());
        // L starts the search; a choice in the palette meanwhile is taken at once.
        const RunResult run = edit(dir / c.name, "100 press L\n150 press 7\n", 30000);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto& solver = run.dump["editor"]["solver"];
        EXPECT_EQ(solver["state"], c.verdict) << solver.dump();
        EXPECT_GE(solver["framesWhileSolving"].get<int>(), 1) << "the search ran beside the editor's frames";
        EXPECT_EQ(run.dump["editor"]["kind"], 7);
        if (std::string(c.verdict) == "found") {
            // Straight up into the stone: 66 frames, the rest of the 4000 left.
            EXPECT_EQ(solver["frames"], 66);
            EXPECT_EQ(solver["timeLeft"], 4000 - 66);
        }
    }
}

TEST(Editor, WatchingTheSolutionPlaysItInTheGame) {
    TempDir dir;
    LevelPicture level;
    level.header[1] = 2;
    level.header[2] = 20;  // the ball far left; the two stones right of it, high up
    level.header[3] = 80;
    level.cells[10][3] = '1';
    level.cells[14][5] = '1';
    dir.write("two.dat", level.bytes());
    const RunResult run = edit(dir / "two.dat", "100 press L\n20000 press W\n", 60000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump["editor"]["solver"]["state"], "found") << run.dump["editor"].dump();
    EXPECT_EQ(run.dump["editor"]["watches"], 1);
    EXPECT_EQ(run.dump["score"], 20) << "both stones cleared by the solution's steering";
    EXPECT_EQ(run.dump["playFrames"], run.dump["editor"]["solver"]["frames"]);
    EXPECT_NE(run.dump["editor"]["status"].get<std::string>().find("Geschafft"), std::string::npos);
}

// The panel says how to see every key, and F1 lists them there in German, each key
// the editor answers to; F1 again brings the level's figures and findings back.
TEST(Editor, F1ListsEveryKeyInThePanel) {
    TempDir dir;
    const auto file = dir / "keys.dat";
    const std::string screenshot = (dir / "keys.png").string();
    const RunResult before = edit(file, "");
    ASSERT_EQ(before.exitCode, 0) << before.output;
    const auto& plain = before.dump["editor"]["panel"];
    EXPECT_NE(std::find(plain.begin(), plain.end(), "F1: alle Tasten"), plain.end()) << plain;
    EXPECT_NE(std::find(plain.begin(), plain.end(), "L: L\u00f6sung suchen"), plain.end()) << plain;

    const RunResult shown = testing_support::runHeadless(
        {"--edit", file.string(), "--run-ms", "1000", "--screenshot", screenshot}, "300 press F1\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    const std::vector<std::string> keys = shown.dump["editor"]["panel"];
    const std::vector<std::string> expected = {
        "Tasten (F1: zur\u00fcck)", "Klick: Stein setzen", "Rechtsklick: leeren", "Tab, 0-9: Steinart",
        "B, Klick: Ballstart",     "C: Ballfarbe",        "+/-: Zeit \u00b1100",  "Umschalt+/-: \u00b11000",
        "K: Steinzahl halten",     "U: R\u00fcckg\u00e4ngig", "P: Bild wechseln", "S: Speichern",
        "T: Testspiel",            "L: L\u00f6sung suchen", "W: L\u00f6sung zeigen", "Esc: Editor beenden",
    };
    EXPECT_EQ(keys, expected);
    for (const std::string& line : keys) {
        const auto characters = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(characters, 19) << line << " is wider than the panel";
    }
    EXPECT_TRUE(std::filesystem::exists(screenshot));

    const RunResult back = edit(file, "300 press F1\n600 press F1\n");
    ASSERT_EQ(back.exitCode, 0) << back.output;
    EXPECT_EQ(back.dump["editor"]["panel"], plain);
}
