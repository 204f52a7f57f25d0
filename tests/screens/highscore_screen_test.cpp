// SPDX-License-Identifier: GPL-3.0-or-later
// The highscore screens after a game: the decision between list and name entry, the
// name entry's letters and cursor, and the table saved to "his.dat".
#include <gtest/gtest.h>

#include <filesystem>

#include "display/display.h"
#include "screen_world.h"
#include "screens/internet_code.h"
#include "screens/menu_steps.h"

using namespace screens_test;
namespace fs = std::filesystem;

namespace {

// Four empty records of 36 bytes, 32 for the name and 4 for the score. Behind one saved entry they
// fill the file up to five records, 36 + 144 = 180 bytes.
const std::string EmptyRecords(4 * 36, '\0');
const std::string Spaces26(26, ' ');

// Writes the records in the order given and does not sort them, so callers pass the scores from
// highest to lowest as the table holds them. The names alt0 to alt4 tell afterwards where each old
// entry went.
std::string tableOf(const std::int32_t (&scores)[5]) {
    std::string bytes;
    for (int i = 0; i < 5; ++i) bytes += highscoreRecord("alt" + std::to_string(i), scores[i]);
    return bytes;
}

// gtest builds a new fixture for every test, so each one starts with a world of its own.
class AfterGame : public testing::Test {
protected:
    // A game ended with this score: the highscore screens start from step 0.
    void endGame(std::int32_t score) {
        // The score has to be in place before the passes run, because the step that decides
        // between list and name entry reads it.
        world.game->score = score;
        world.game->setScreenState(ScreenHighscores);
        world.game->screenStep = 0;
        world.passes(3);  // load, background, read and decide
    }
    // The name line as last drawn: opaque, at (220, 350), on the visible page.
    std::string nameLine() const {
        // Later matches overwrite earlier ones, so the newest drawing wins. The result stays empty
        // while nothing has been drawn there, which the waiting tests use as their sign that the
        // first read is still to come.
        std::string line;
        for (const TextCall& call : world.textsOn(primarySurface))
            if (call.x == 220 && call.y == 350 && !call.transparent) line = call.text;
        return line;
    }
    // The first read, a little over 100 ms after the screen was drawn, writes the line.
    void waitForNameLine() {
        // A failed ASSERT leaves only this helper and not the test that called it; the checks that
        // follow there still run and fail on the empty line.
        ASSERT_TRUE(world.passUntil([&] { return !nameLine().empty(); }, 100));
    }
    void key(char which) {
        // The five flags are left, right, up, down and action, in that order. One letter sets
        // exactly one of them, and a letter outside L, R, U, D and E presses nothing.
        world.press(which == 'L', which == 'R', which == 'U', which == 'D', which == 'E');
    }
    ScreenWorld world;
};

struct DecisionCase {
    const char* name;
    bool withFile;
    std::int32_t score;
    // True when the score must lead to the name entry, false when it must lead to the list.
    bool entry;
};

class Decision : public AfterGame, public testing::WithParamInterface<DecisionCase> {};

TEST_P(Decision, ListOrNameEntry) {
    const std::int32_t scores[5] = {500, 400, 300, 200, 100};
    if (GetParam().withFile) world.writeHighscoreFile(tableOf(scores));
    endGame(GetParam().score);
    world.pass();
    EXPECT_EQ(world.game->screenState(), ScreenHighscores);
    // endGame stops after the decision; the one further pass draws the chosen screen and moves on
    // to the step that waits for the player.
    EXPECT_EQ(world.game->screenStep, GetParam().entry ? MenuEditName : MenuWaitList);
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the c of "ckwunsch" is one.
    EXPECT_EQ(world.hasText("Gl\xFC" "ckwunsch Du bist in der Highscore", 160, 190, true), GetParam().entry);
    EXPECT_EQ(world.hasText("Internet-Highscore unter", 190, 350, true), !GetParam().entry);
}

// With a lowest entry of 100, a score of 100 enters and 99 does not. Without a file 10 points are
// enough, while 0 and -10 lead to the list.
INSTANTIATE_TEST_SUITE_P(Cases, Decision,
                         testing::Values(DecisionCase{"ZeroWithoutFile", false, 0, false},
                                         DecisionCase{"FirstStartAnyPoints", false, 10, true},
                                         DecisionCase{"NegativeWithoutFile", false, -10, false},
                                         DecisionCase{"EqualToLowest", true, 100, true},
                                         DecisionCase{"BelowLowest", true, 99, false},
                                         DecisionCase{"EqualToThird", true, 300, true}),
                         [](const testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

TEST_F(AfterGame, ListShowsEveryEntryAndReturnsToStartAfterAction) {
    const std::int32_t scores[5] = {500, 400, -3, 0, 0};
    std::string bytes = tableOf(scores);
    // Swaps the fifth record, at byte 144, for one without a name. The replacement is also 36
    // bytes long, so the file keeps its full length of 180.
    bytes.replace(4 * 36, 36, highscoreRecord("", 0));
    world.writeHighscoreFile(bytes);
    // A score of 0 never reaches the table, even though the last entry here is also 0, so the list
    // comes up and not the name entry.
    endGame(0);
    world.pass();
    // Rows are 30 pixels apart, from 200 to 290 for the four named entries. The fifth, at 320, has
    // no name and is checked on its own below.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(world.hasText("alt" + std::to_string(i), 150, 200 + 30 * i, true)) << i;
        EXPECT_TRUE(world.hasText(std::to_string(scores[i]) + "    ", 350, 200 + 30 * i, true)) << i;
    }
    EXPECT_TRUE(world.hasText("", 150, 320, true));  // an empty name writes nothing
    EXPECT_TRUE(world.hasText("0    ", 350, 320, true));
    // Every text on both pages.
    EXPECT_EQ(world.textsOn(primarySurface).size(), world.textsOn(backBuffer).size());

    // The key is held down over many passes, since the list does not have to react on the very
    // first one; it is released once the menu is up.
    world.hold(false, false, false, false, true);
    ASSERT_TRUE(world.passUntil([&] { return world.game->screenState() == ScreenMenu; }, 100));
    world.release();
    world.pass();
    EXPECT_EQ(world.game->screenCounter, SelectStart);
    EXPECT_EQ(world.game->screenStep, MenuWaitInput);
}

TEST_F(AfterGame, NameEntryShowsScoreAndAValidCode) {
    endGame(4711);
    world.pass();
    ASSERT_EQ(world.game->screenStep, MenuEditName);
    EXPECT_TRUE(world.hasText("4711    ", 250, 240, true));
    // If no code is drawn at this place, -1 remains. It is outside the five-digit range, so the
    // validity check below fails.
    int code = -1;
    for (const TextCall& call : world.textsOn(primarySurface))
        if (call.x == 250 && call.y == 290) code = std::stoi(call.text);
    // The code contains a randomly chosen addend, so several codes are right for 4711. The test
    // therefore asks whether the code fits the score and does not compare it with a fixed number.
    EXPECT_TRUE(internetCodeValid(4711, code)) << code;
    for (auto [text, x, y] : {std::tuple{"Deine Punktezahl ist", 210, 220}, {"Dein Internet-Code ist", 200, 270},
                              {"Bitte gebe Dein Name ein:", 200, 320}, {"(Eingabe mit Cursortasten)", 200, 380},
                              {"(mit Enter Save Highscore)", 200, 400}})
        EXPECT_TRUE(world.hasText(text, x, y, true)) << text;
    // The line appears with the first read, a little over 100 ms later.
    EXPECT_EQ(nameLine(), "");
    // The wait is measured from the time the screen itself noted when it was drawn. The comparison
    // below is strict: exactly 100 ms would be too early.
    const std::uint32_t shown = world.game->screenTime;
    ASSERT_TRUE(world.passUntil([&] { return !nameLine().empty(); }, 100));
    EXPECT_GT(world.now() - shown, 100u);
    EXPECT_EQ(nameLine(), "A" + Spaces26);
}

struct EditCase {
    const char* name;
    // One press per character, handed to key() from left to right.
    std::string keys;  // U D L R
    char letter;
    int cursor;
    std::string line;
};

class Edit : public AfterGame, public testing::WithParamInterface<EditCase> {};

TEST_P(Edit, LettersWrapAndTheCursorStaysInItsPlaces) {
    endGame(50);
    waitForNameLine();
    for (char which : GetParam().keys) key(which);
    EXPECT_EQ(world.game->entryLetter, GetParam().letter);
    EXPECT_EQ(world.game->screenValue, GetParam().cursor);
    EXPECT_EQ(nameLine(), GetParam().line);
    // The line has 27 characters at every cursor position. The cursor reaches only places 0 to 20,
    // so the last six stay spaces.
    EXPECT_EQ(nameLine().size(), 27u);
}

// Pads with spaces to the full 27 characters. The start must not be longer than that, because the
// unsigned subtraction would wrap round to a huge count.
std::string line(const std::string& start) { return start + std::string(27 - start.size(), ' '); }

// Moving the cursor writes the current letter at the new place. In BackAndChange, RR gives AAA
// with the cursor at 2, U turns the last letter into B, and L carries that B to place 1: ABB. From
// A, 25 presses up reach Z and the 26th gives the space.
INSTANTIATE_TEST_SUITE_P(
    Cases, Edit,
    testing::Values(EditCase{"DownFromAGivesAt", "D", '@', 0, line("@")},
                    EditCase{"DownTwice", "DD", '?', 0, line("?")},
                    EditCase{"UpFromZGivesSpace", std::string(26, 'U'), ' ', 0, line(" ")},
                    EditCase{"DownFromSpaceGivesZ", std::string(26, 'U') + "D", 'Z', 0, line("Z")},
                    EditCase{"UpToZ", std::string(25, 'U'), 'Z', 0, line("Z")},
                    EditCase{"RightOnceWritesAA", "R", 'A', 1, line("AA")},
                    EditCase{"LeftStaysAtZero", "LL", 'A', 0, line("A")},
                    EditCase{"RightStopsAtTwenty", std::string(25, 'R'), 'A', 20, line(std::string(21, 'A'))},
                    EditCase{"BackAndChange", "RRUL", 'B', 1, line("ABB")}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(AfterGame, ConfirmAtOnceSavesAAndSpacesAsTheOnlyEntry) {
    endGame(730);
    world.pass();
    // Confirmed before the first read has drawn the line, so the name saved is the one the entry
    // starts with. The key only selects the saving step; the file is written on the next pass.
    key('E');
    ASSERT_EQ(world.game->screenStep, MenuSaveEntry);
    world.pass();
    EXPECT_EQ(world.highscoreFile(), highscoreRecord("A" + Spaces26, 730) + EmptyRecords);
    // The score is cleared once the entry is handled. Left at 730, it would lead back to the name
    // entry when the list is next opened.
    EXPECT_EQ(world.game->score, 0);
    EXPECT_TRUE(world.boxes().empty());
    world.passes(2);
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_EQ(world.game->screenCounter, SelectStart);
    EXPECT_EQ(world.game->screenStep, MenuWaitInput);
}

TEST_F(AfterGame, EntryEqualToThirdGoesAboveIt) {
    const std::int32_t scores[5] = {500, 400, 300, 200, 100};
    world.writeHighscoreFile(tableOf(scores));
    endGame(300);
    waitForNameLine();
    key('R');
    key('E');
    world.pass();
    // The new 300 stands above the old 300, alt2 and alt3 move down one place, and alt4 with 100
    // falls out. The name is AA because the one step to the right wrote a second A.
    const std::string expected = highscoreRecord("alt0", 500) + highscoreRecord("alt1", 400) +
                                 highscoreRecord("AA" + std::string(25, ' '), 300) + highscoreRecord("alt2", 300) +
                                 highscoreRecord("alt3", 200);
    EXPECT_EQ(world.highscoreFile(), expected);
}

TEST_F(AfterGame, FailedSaveReportsKeepsTheEntryInMemoryAndGoesBack) {
    fs::create_directory(world.dir / "his.dat");  // no file can take its place
    endGame(730);
    world.pass();
    key('E');
    world.pass();
    // A folder in the table's place cannot be read: said once, then the save is refused.
    ASSERT_EQ(world.boxes().size(), 2u);
    EXPECT_EQ(world.boxes()[0].text, "Fehler beim Lesen der histore");
    EXPECT_EQ(world.boxes()[1].text, "Fehler beim Schreiben der histore");
    EXPECT_EQ(world.boxes()[1].caption, "Error");
    // The entry goes into the table in memory although the file could not be written, and the
    // score is cleared just as after a successful save.
    EXPECT_EQ(world.game->highscores[0].score, 730);
    EXPECT_EQ(world.game->score, 0);
    world.passes(2);
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    // The list, taken now, still shows the entry: the folder holds no table to read.
    world.press(false, false, false, true, false);
    // Two presses down from the start button select the list. Because the score is now 0, the
    // action key leads to the list and not to a second name entry.
    world.press(false, false, false, true, false);
    world.hold(false, false, false, false, true);
    ASSERT_TRUE(world.passUntil([&] { return world.game->screenStep == MenuWaitList; }, 200));
    world.release();
    EXPECT_TRUE(world.hasText(std::string("A") + Spaces26, 150, 200, true));
}

// Unlike confirming, leaving with Escape neither saves nor clears the score, so the same decision
// falls again when the list button is taken.
TEST_F(AfterGame, EscapeFromNameEntryKeepsTheScoreSoTheListButtonLeadsBackToIt) {
    endGame(730);
    world.pass();
    world.escape();
    EXPECT_EQ(world.game->screenState(), ScreenMenu);
    EXPECT_EQ(world.game->screenStep, 0);
    EXPECT_EQ(world.game->score, 730);
    EXPECT_FALSE(fs::exists(world.dir / "his.dat"));

    // The menu begins at step 0 after Escape and needs these passes to set itself up before it
    // takes key presses.
    world.passes(3);
    world.press(false, false, false, true, false);
    world.press(false, false, false, true, false);
    world.hold(false, false, false, false, true);
    ASSERT_TRUE(world.passUntil([&] { return world.game->screenStep == MenuEditName; }, 200));
    world.release();
    EXPECT_EQ(world.game->screenState(), ScreenHighscores);
}

}  // namespace
