// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry: the congratulation, the score and its Internet-Code, and a name
// chosen letter by letter with the cursor keys. Up and down choose the letter, left
// and right move along the name, Enter saves.
#include <cstring>

#include "display/display.h"
#include "play/game.h"
#include "screens/internet_code.h"
#include "screens/menu_steps.h"
#include "screens/pages.h"
#include "shell/clock.h"

namespace {

// Held keys repeat about ten times a second.
constexpr std::uint32_t EditPause = 100;

// The letters run from the space to "Z" in code order: punctuation, digits, "@", A-Z.
constexpr char FirstLetter = ' ';
constexpr char LastLetter = 'Z';
// Only the first 21 places of the 27 can be chosen; the rest stay spaces.
constexpr int LastCursor = 20;

constexpr int NameLineX = 220;
constexpr int NameLineY = 350;

constexpr PlacedText entryTexts[] = {
    {"Gl\xFC" "ckwunsch Du bist in der Highscore", 160, 190},
    {"Deine Punktezahl ist", 210, 220},
    {"Dein Internet-Code ist", 200, 270},
    {"Bitte gebe Dein Name ein:", 200, 320},
    {"(Eingabe mit Cursortasten)", 200, 380},
    {"(mit Enter Save Highscore)", 200, 400},
};

char previousLetter(char letter) { return letter <= FirstLetter || letter > LastLetter ? LastLetter : char(letter - 1); }
char nextLetter(char letter) { return letter >= LastLetter || letter < FirstLetter ? FirstLetter : char(letter + 1); }

}  // namespace

void showNameEntry(Game& game) {
    const int code = internetCode(game.score);
    for (const PlacedText& line : entryTexts) textOnBothPages(line.text, line.x, line.y, true);
    numberOnBothPages(game.score, 250, 240, true);
    numberOnBothPages(code, 250, 290, true);

    game.entryLetter = 'A';
    game.screenValue = 0;
    std::memset(game.entryName, ' ', NameLength);
    game.entryName[NameLength] = '\0';
    game.screenTime = timeGetTime();
    game.screenStep = MenuEditName;
}

void editName(Game& game) {
    if (!elapsedMoreThan(timeGetTime(), game.screenTime, EditPause)) return;
    const InputCommand input = game.input.poll();
    if (input & InputDown) game.entryLetter = previousLetter(game.entryLetter);
    if (input & InputUp) game.entryLetter = nextLetter(game.entryLetter);
    if (input & InputLeft) game.screenValue = game.screenValue > 0 ? game.screenValue - 1 : 0;
    if (input & InputRight) game.screenValue = game.screenValue < LastCursor ? game.screenValue + 1 : LastCursor;
    if (input & InputAction) game.screenStep = MenuSaveEntry;

    // No cursor mark: the chosen letter goes into the current place on every read.
    if (game.screenValue < 0 || game.screenValue > LastCursor) game.screenValue = 0;
    game.entryName[game.screenValue] = game.entryLetter;
    game.entryName[NameLength] = '\0';
    textOnBothPages(game.entryName, NameLineX, NameLineY, false);
    game.screenTime = timeGetTime();
}
