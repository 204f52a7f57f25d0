// A death stone: the ball vanishes, its death plays in place while everything else
// stands still, and a life is gone. With none left the game is over.
#include "play/game.h"
#include "shell/clock.h"
#include "shell/screen_text.h"

namespace {

constexpr int DeathSteps = 50;
constexpr int DeathLastFrame = 8;
constexpr int NoColour = 10;  // matches no stone and has no picture
constexpr std::uint32_t GameOverWait = 5000;
constexpr std::uint32_t DeathWait = 500;

}  // namespace

void Game::killBall() {
    // The back page still shows the ball of two frames ago, the visible page that of
    // the last frame.
    ball.restoreBackground(backBuffer, ball.previousX(), ball.previousY(), 0);
    ball.restoreBackground(primarySurface, ball.x(), ball.y(), 0);

    const int x = ball.x();
    const int y = ball.y();
    ballDeath.setPosition(x, y);
    ballDeath.setFrame(0);
    ballDeath.saveBackground(levelPicture.surface(), x - PlayAreaLeft, y - PlayAreaTop);
    ballDeath.startGlide(DeathSteps, DeathLastFrame, x, y, x, y);
    deathSteps = DeathSteps;
    sound.playEffect(EffectBallDeath);

    // One step per display flip; nothing else moves meanwhile.
    while (deathSteps > 0) {
        deathSteps = ballDeath.fieldGlideStep(backBuffer, levelPicture.surface());
        flipDisplay();
    }

    ballColour = NoColour;
    lives -= 1;
    if (lives <= 0) {
        screenState_ = ScreenHighscores;
        eyeEvent(EyeReset, 0);
        sound.stopAll();
        sound.playEffect(EffectGameOver);
        if (primarySurface != nullptr) drawText("Game Over", 270, 250, true, primarySurface);
        screenTime = timeGetTime();
        waitUntil(screenTime + GameOverWait);
    } else {
        screenState_ = ScreenRestartLevel;
    }
    screenTime = timeGetTime();
    waitUntil(screenTime + DeathWait);
}
