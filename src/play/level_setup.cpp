// SPDX-License-Identifier: GPL-3.0-or-later
// Setting a level up: its file, its picture and place name, the stones painted into
// the two play pictures, the eyes at rest and the ball at its start.
#include <algorithm>

#include "display/picture_loader.h"
#include "play/game.h"
#include "shell/report.h"

namespace {

// Windows-1252; levels 1 and 7 share a name, and so do 2 and 5.
constexpr const char* placeNames[LastLevel] = {
    "\xC4k\xE4smylly", "Hitonhauka", "Kirche Lauka", "M\xFChle Lauka", "Hitonhauka", "P\xF6nts\xF6", "\xC4k\xE4smylly",
    "Masi",             "Nordkap",    "Rovaniemen",   "Lapland",         "Muurane",    "Inari",         "Jyv\xE4skyl\xE4",
};
static_assert(PictureLevel14 - PictureLevel1 + 1 == LastLevel, "one picture per level");

// Values from 10 up never leave the level: they become part of its picture. The
// removable ones go onto the stone layer, which is laid over the ball.
constexpr int FirstPermanentStone = 10;

}  // namespace

void Game::resetBallAndSlots() {
    ballUp = 1;
    std::fill(std::begin(killSteps), std::end(killSteps), -1);
    std::fill(std::begin(pushSteps), std::end(pushSteps), -1);
    std::fill(std::begin(pushPagesToLeave), std::end(pushPagesToLeave), 0);
    // All three remembered positions at the start, so the first set-back of a side
    // probe counts from there.
    for (int i = 0; i < 3; ++i) ball.setPosition(ballX, ballY);
}

bool Game::setUpLevelRules() {
    // The level tools start here, with no new game before: take the keyboard if
    // nobody has yet.
    if (!input.isSetUp()) input.init(mainWindow);
    if (!loadLevel()) return false;
    resetBallAndSlots();
    return true;
}

void Game::paintStones() {
    for (int column = 1; column <= 16; ++column) {
        for (int row = 1; row <= 15; ++row) {
            const int value = grid[column][row];
            stoneSprite.setPosition(CellSize * (column - 1), CellSize * (row - 1));
            stoneSprite.setFrame(value - 1);
            if (value == StoneEmpty) continue;
            // A value without a frame (from a damaged file) paints nothing.
            stoneSprite.draw(value >= FirstPermanentStone ? levelPicture.surface() : stoneLayer.surface());
        }
    }
}

bool Game::setUpLevel() {
    if (!loadLevel()) return false;

    const int shown = std::clamp(level, 1, LastLevel);
    const bool pictureMade = loadPicture(levelPicture, levelPictureId(shown));
    placeName = placeNames[shown - 1];
    if (!pictureMade) {
        reportError("Fehler beim Anlegen des Hintergrundbildes");
        return true;  // the level plays on the picture it has
    }

    stoneLayer.fill(0);
    paintStones();
    levelPicture.draw(PlayAreaLeft, PlayAreaTop, backBuffer);
    levelPicture.draw(PlayAreaLeft, PlayAreaTop, primarySurface);

    eyeEvent(EyeReset, 0);
    eyeEvent(EyePlace, 0);

    resetBallAndSlots();
    ball.saveBackground(levelPicture.surface(), ballX - PlayAreaLeft, ballY - PlayAreaTop);
    return true;
}
