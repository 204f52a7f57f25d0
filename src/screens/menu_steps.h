// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of Game::menuFrame. The menu, the highscore list, the name entry and the
// greeting share one step machine: one background, one set of buttons, one way back.
#include <cstdint>

class Game;
class Sprite;

enum MenuStep : std::int32_t {
    MenuLoad = 0,
    MenuBackground = 1,
    MenuShowButtons = 3,
    MenuReadHighscores = 4,
    MenuShowGreeting = 5,
    MenuTakeSelection = 6,
    MenuWaitInput = 7,
    MenuHighlight = 8,
    MenuShowList = 10,
    MenuWaitList = 11,
    MenuShowNameEntry = 12,
    MenuEditName = 13,
    MenuSaveEntry = 14,
    MenuWaitGreeting = 19,
    MenuLeave = 20,
};

// The menu selection, kept in screenCounter.
enum MenuSelection : std::int32_t {
    SelectStart = 0,
    SelectIntro = 1,
    SelectList = 2,
    SelectGreeting = 3,
    SelectBack = 4,  // set by the list and the greeting on leaving
};

constexpr int MenuButtonCount = 4;
// After every redraw the input rests for this long, so a held key moves the highlight
// about five times a second and a held Enter does not act twice.
constexpr std::uint32_t MenuInputPause = 200;
// The list button heads the highscore screens, the greeting button the greeting.
constexpr int HeadingX = 200;
constexpr int HeadingY = 150;

Sprite& menuButton(Game& game, int selection);
// Steps 11 and 19: the list or the greeting until Enter.
void waitForEnterToGoBack(Game& game);

// Highscore steps (4, 10, 11, 14).
void readHighscoresAndDecide(Game& game);
void showHighscoreList(Game& game);
void saveNewHighscore(Game& game);

// Name entry steps (12, 13).
void showNameEntry(Game& game);
void editName(Game& game);
