// SPDX-License-Identifier: GPL-3.0-or-later
// From one level to the next, or the same level again: the finished level's time
// bonus and extra life, the set-up, and the side panel.
#include <algorithm>

#include "play/game.h"
#include "play/side_panel.h"
#include "shell/report.h"
#include "shell/screen_text.h"
#include "shell/window.h"

namespace {

constexpr int BonusStep = 9;  // 9 points for every started 9 frames of time left

void drawOnBothPages(const char* text, int x, int y) {
    if (backBuffer != nullptr) drawText(text, x, y, false, backBuffer);
    if (primarySurface != nullptr) drawText(text, x, y, false, primarySurface);
}

}  // namespace

void Game::showPanelNumber(int value, PanelSpot spot) {
    if (backBuffer != nullptr) drawNumber(value, spot.x, spot.y, false, backBuffer);
    if (primarySurface != nullptr) drawNumber(value, spot.x, spot.y, false, primarySurface);
}

void Game::payTimeBonus() {
    // The finished play area alone, with the ball where it was last drawn.
    levelPicture.draw(PlayAreaLeft, PlayAreaTop, backBuffer);
    ball.setFrame(3 * ballColour + ballUp);
    ball.drawSaveUnder(backBuffer, levelPicture.surface(), PlayAreaLeft, PlayAreaTop);
    flipDisplay();

    // The figures run down as fast as they are drawn.
    while (timeLeft > 0 && !closeRequested()) {
        timeLeft = timeLeft > BonusStep - 1 ? timeLeft - BonusStep : 0;
        score += BonusStep;
        showPanelNumber(score, PanelScore);
        showPanelNumber(timeLeft, PanelTime);
    }
}

void Game::startLevel(int advance) {
    if (level == LastLevel && advance == 1) {
        screenState_ = ScreenEnding;
        screenStep = 0;
        return;
    }
    if (advance == 1 && level != 0) {
        payTimeBonus();
        lives += 1;
    }

    // A new game starts at its first level; firstLevel is 1 unless a test or a
    // replay asks for another.
    level = level == 0 && advance == 1 ? std::clamp(firstLevel, 1, LastLevel) : level + advance;

    levelPicture.release();
    if (!setUpLevel()) {
        // As a new game that cannot start: one box, then the menu with its own music.
        reportError(levelFault.c_str());
        sound.stopAll();
        screenState_ = ScreenMenu;
        screenStep = 0;
        return;
    }
    screenState_ = ScreenPlay;

    showPanelNumber(score, PanelScore);
    showPanelNumber(lives, PanelLives);
    screenBackground.restoreArea(PanelPlaceNameField, backBuffer);
    screenBackground.restoreArea(PanelPlaceNameField, primarySurface);
    drawOnBothPages(placeName, PanelPlaceName.x, PanelPlaceName.y);
}
