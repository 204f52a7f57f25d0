// One step of play, once after every flip: steer, move, meet the stones, advance the
// animations, draw the ball, count the time, lay the stones over the play area.

#include "platform/random.h"
#include "play/game.h"
#include "shell/screen_text.h"

namespace {

constexpr int BallSpeed = 3;  // pixels per play frame, both axes
constexpr int TopTurn = 38;   // the ball turns here before its move ...
constexpr int BottomTurn = 535;  // ... so it stays within rows 1 to 15
constexpr int TimeOver = -2;     // the time counts down to here and stays
constexpr int HitPose = 2;

}  // namespace

void Game::moveBall() {
    const InputCommand commands = input.poll();
    if (commands & InputLeft) {
        ballX -= BallSpeed;
    } else if (commands & InputRight) {
        ballX += BallSpeed;
    }

    if (ballUp) {
        if (ballY <= TopTurn) {
            sound.playEffect(EffectBounce);
            ballUp = 0;
            ballY += BallSpeed;
        } else {
            ballY -= BallSpeed;
        }
    } else {
        if (ballY >= BottomTurn) {
            sound.playEffect(EffectBounce);
            ballUp = 1;
            ballY -= BallSpeed;
        } else {
            ballY += BallSpeed;
        }
    }
}

void Game::advanceAnimations() {
    platform::Image* background = levelPicture.surface();
    for (int i = 0; i < KillSlots; ++i) {
        if (killSteps[i] != -1) killSteps[i] = killSprites[i].fieldGlideStep(backBuffer, background);
    }
    for (int i = 0; i < PushSlots; ++i) {
        if (pushSteps[i] == -1) continue;
        pushSteps[i] = pushSprites[i].fieldGlideStep(backBuffer, background);
        // Arrived: the stone becomes part of the layer at its new cell.
        if (pushSteps[i] == 0) {
            Sprite& stone = pushSprites[i];
            stone.drawAt(stoneLayer.surface(), stone.x() - PlayAreaLeft, stone.y() - PlayAreaTop);
        }
    }
}

void Game::drawBall() {
    ball.setPosition(ballX, ballY);
    if (hitFrames > 1) {
        ball.setFrame(3 * ballColour + HitPose);
        hitFrames -= 1;
    } else {
        ball.setFrame(3 * ballColour + ballUp);
    }
    // After a death the colour is 10, whose frames lie beyond the sheet: no ball.
    ball.drawSaveUnder(backBuffer, levelPicture.surface(), PlayAreaLeft, PlayAreaTop);
}

// A random eye animation of 0 to 9999 ms; the numbers are drawn in this order.
void Game::startRandomEyes() {
    const int duration = platform::rand() % 10000;
    const int event = platform::rand() % 8 + EyeRoll;
    eyeEvent(event, duration);
}

void Game::countTime() {
    const int t = timeLeft;
    if (t % 9 == 0 || t == TimeOver) {
        if (t == TimeOver && platform::rand() % 1000 == 0) startRandomEyes();
        if (timeLeft >= 0) {
            if (platform::rand() % 100 == 0) startRandomEyes();
            if (primarySurface != nullptr) drawNumber(timeLeft, 700, 150, false, primarySurface);
            if (backBuffer != nullptr) drawNumber(timeLeft, 700, 150, false, backBuffer);
        }
    }
    if (timeLeft > TimeOver) timeLeft -= 1;
}

void Game::playFrame() {
    moveBall();
    checkCollisions();
    advanceAnimations();
    drawBall();
    countTime();
    stoneLayer.draw(PlayAreaLeft, PlayAreaTop, backBuffer);
}
