// One step of play, once after every flip. First the rules: steer, move, meet the
// stones, place the ball, count the time. Then the frame shows what they did and
// moves the pictures: sounds, panel, break-ups and glides, a death last; then the
// animations, the ball, the time, and the stones laid over the play area.

#include "platform/random.h"
#include "play/game.h"
#include "play/side_panel.h"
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
            events.add({.kind = PlayEventKind::Bounce});
            ballUp = 0;
            ballY += BallSpeed;
        } else {
            ballY -= BallSpeed;
        }
    } else {
        if (ballY >= BottomTurn) {
            events.add({.kind = PlayEventKind::Bounce});
            ballUp = 1;
            ballY -= BallSpeed;
        } else {
            ballY += BallSpeed;
        }
    }
}

// The sprite remembers where the ball was: the side probes of the next frames set
// the ball back from there.
void Game::placeBall() {
    ball.setPosition(ballX, ballY);
    if (hitFrames > 1) {
        ball.setFrame(3 * ballColour + HitPose);
        hitFrames -= 1;
    } else {
        ball.setFrame(3 * ballColour + ballUp);
    }
}

void Game::countDownTime() {
    events.shownTime = timeLeft;
    if (timeLeft > TimeOver) timeLeft -= 1;
}

void Game::playRules() {
    events.clear();
    moveBall();
    checkCollisions();
    placeBall();
    countDownTime();
}

void Game::advanceAnimations() {
    platform::Image* background = levelPicture.surface();
    // A caught glide leaves the back page first, one page a frame, so whatever is drawn
    // next over where it was stays whole.
    for (int i = 0; i < PushSlots; ++i) {
        if (pushPagesToLeave[i] == 0) continue;
        pushSprites[i].eraseSaveUnder(backBuffer);
        pushPagesToLeave[i] -= 1;
        if (pushPagesToLeave[i] == 0) pushSteps[i] = -1;
    }
    for (int i = 0; i < KillSlots; ++i) {
        if (killSteps[i] != -1) killSteps[i] = killSprites[i].fieldGlideStep(backBuffer, background);
    }
    for (int i = 0; i < PushSlots; ++i) {
        if (pushSteps[i] == -1 || pushPagesToLeave[i] > 0) continue;
        pushSteps[i] = pushSprites[i].fieldGlideStep(backBuffer, background);
        // Arrived: the stone becomes part of the layer at its new cell.
        if (pushSteps[i] == 0) {
            Sprite& stone = pushSprites[i];
            stone.drawAt(stoneLayer.surface(), stone.x() - PlayAreaLeft, stone.y() - PlayAreaTop);
        }
    }
}

// After a death the colour is 10, whose frames lie beyond the sheet: no ball.
void Game::drawBall() { ball.drawSaveUnder(backBuffer, levelPicture.surface(), PlayAreaLeft, PlayAreaTop); }

// A random eye animation of 0 to 9999 ms; the numbers are drawn in this order. After
// the frame's death took the last ball the eyes stay reset: their state shares the
// screen step with the highscore screen, which must begin at its first step.
void Game::startRandomEyes() {
    const int duration = platform::rand() % 10000;
    const int event = platform::rand() % 8 + EyeRoll;
    if (screenState_ == ScreenHighscores) return;
    eyeEvent(event, duration);
}

// The panel's time changes every ninth frame and stops at 0. The eyes wake at random:
// while the time runs on the frames that show it, once it is over on every frame.
void Game::showTime() {
    const int t = events.shownTime;
    if (t % 9 != 0 && t != TimeOver) return;
    if (t == TimeOver && platform::rand() % 1000 == 0) startRandomEyes();
    if (t < 0) return;
    if (platform::rand() % 100 == 0) startRandomEyes();
    if (primarySurface != nullptr) drawNumber(t, PanelTime.x, PanelTime.y, false, primarySurface);
    if (backBuffer != nullptr) drawNumber(t, PanelTime.x, PanelTime.y, false, backBuffer);
}

void Game::playFrame() {
    playRules();
    presentEvents();
    advanceAnimations();
    drawBall();
    showTime();
    stoneLayer.draw(PlayAreaLeft, PlayAreaTop, backBuffer);
}
