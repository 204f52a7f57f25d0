// Setting a level up: its file, its picture and place name, the stones painted into
// the two play pictures, the eyes at rest and the ball at its start.
#include <algorithm>

#include "play/game.h"
#include "shell/report.h"

namespace {

struct LevelLook {
    const char* picture;
    const char* placeName;  // Windows-1252
};

constexpr LevelLook levelLooks[LastLevel] = {
    {"bilder/hinter1.bmp", "\xC4k\xE4smylly"},
    {"bilder/hinter2.bmp", "Hitonhauka"},
    {"bilder/hinter3.bmp", "Kirche Lauka"},
    {"bilder/hinter4.bmp", "M\xFChle Lauka"},
    {"bilder/hinter5.bmp", "Hitonhauka"},
    {"bilder/hinter6.bmp", "P\xF6nts\xF6"},
    {"bilder/hinter7.bmp", "\xC4k\xE4smylly"},
    {"bilder/hinter8.bmp", "Masi"},
    {"bilder/hinter9.bmp", "Nordkap"},
    {"bilder/hinter10.bmp", "Rovaniemen"},
    {"bilder/hinter11.bmp", "Lapland"},
    {"bilder/hinter12.bmp", "Muurane"},
    {"bilder/hinter13.bmp", "Inari"},
    {"bilder/hinter14.bmp", "Jyv\xE4skyl\xE4"},
};

// Values from 10 up never leave the level: they become part of its picture. The
// removable ones go onto the stone layer, which is laid over the ball.
constexpr int FirstPermanentStone = 10;

}  // namespace

void Game::resetBallAndSlots() {
    ballUp = 1;
    std::fill(std::begin(killSteps), std::end(killSteps), -1);
    std::fill(std::begin(pushSteps), std::end(pushSteps), -1);
    // All three remembered positions at the start, so the first set-back of a side
    // probe counts from there.
    for (int i = 0; i < 3; ++i) ball.setPosition(ballX, ballY);
}

void Game::setUpLevelRules() {
    // The level tools start here, with no new game before: take the keyboard if
    // nobody has yet.
    if (!input.isSetUp()) input.init(mainWindow);
    loadLevel();
    resetBallAndSlots();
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

void Game::setUpLevel() {
    loadLevel();

    const LevelLook& look = levelLooks[std::clamp(level, 1, LastLevel) - 1];
    const bool pictureMade = levelPicture.load(PlayAreaWidth, PlayAreaHeight, look.picture, ColourKeyMagenta, directDraw);
    placeName = look.placeName;
    if (!pictureMade) {
        reportError("Fehler beim Anlegen des Hintergrundbildes");
        return;
    }

    stoneLayer.fill(0);
    paintStones();
    levelPicture.draw(PlayAreaLeft, PlayAreaTop, backBuffer);
    levelPicture.draw(PlayAreaLeft, PlayAreaTop, primarySurface);

    eyeEvent(EyeReset, 0);
    eyeEvent(EyePlace, 0);

    resetBallAndSlots();
    ball.saveBackground(levelPicture.surface(), ballX - PlayAreaLeft, ballY - PlayAreaTop);
}
