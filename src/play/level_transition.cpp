// From one level to the next, or the same level again: the finished level's time
// bonus and extra life, the set-up, and the side panel.
#include <algorithm>

#include "play/game.h"
#include "shell/screen_text.h"

namespace {

constexpr int BonusStep = 9;  // 9 points for every started 9 frames of time left

// The black field of the side panel that holds the place name. Names differ in width,
// so the field is put back from the play screen's background before the next one.
constexpr platform::Rect PlaceNameField{644, 244, 790, 268};

void drawOnBothPages(const char* text, int x, int y) {
    if (backBuffer != nullptr) drawText(text, x, y, false, backBuffer);
    if (primarySurface != nullptr) drawText(text, x, y, false, primarySurface);
}

}  // namespace

void Game::showPanelNumber(int value, int x, int y) {
    if (backBuffer != nullptr) drawNumber(value, x, y, false, backBuffer);
    if (primarySurface != nullptr) drawNumber(value, x, y, false, primarySurface);
}

void Game::payTimeBonus() {
    // The finished play area alone, with the ball where it was last drawn.
    levelPicture.draw(PlayAreaLeft, PlayAreaTop, backBuffer);
    ball.setFrame(3 * ballColour + ballUp);
    ball.drawSaveUnder(backBuffer, levelPicture.surface(), PlayAreaLeft, PlayAreaTop);
    flipDisplay();

    // The figures run down as fast as they are drawn.
    while (timeLeft > 0) {
        timeLeft = timeLeft > BonusStep - 1 ? timeLeft - BonusStep : 0;
        score += BonusStep;
        showPanelNumber(score, 700, 100);
        showPanelNumber(timeLeft, 700, 150);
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
    setUpLevel();
    screenState_ = ScreenPlay;

    showPanelNumber(score, 700, 100);
    showPanelNumber(lives, 700, 50);
    screenBackground.restoreArea(PlaceNameField, backBuffer);
    screenBackground.restoreArea(PlaceNameField, primarySurface);
    drawOnBothPages(placeName, 650, 250);
}
