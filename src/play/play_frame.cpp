// SPDX-License-Identifier: GPL-3.0-or-later
// One step of play, once after every flip. First the rules: steer, move, meet the
// stones, place the ball, count the time. Then the frame shows what they did and
// moves the pictures: sounds, panel, break-ups and glides, a death last; then the
// animations, the ball, the time, and the stones laid over the play area.

#include <algorithm>

#include "platform/random.h"
#include "play/game.h"
#include "play/play_rules.h"
#include "play/side_panel.h"
#include "shell/screen_text.h"

namespace {

constexpr int BallSpeed = 3;  // pixels per play frame, both axes
constexpr int TopTurn = 38;   // the ball turns here before its move ...
constexpr int BottomTurn = 535;  // ... so it stays within rows 1 to 15
constexpr int TimeOver = -2;     // the time counts down to here and stays
constexpr int HitPose = 2;

}  // namespace

void moveBall(PlayState& state, const FrameInput& input, PlayEvents& events) {
    if (input.left) {
        state.ballX -= BallSpeed;
    } else if (input.right) {
        state.ballX += BallSpeed;
    }

    if (state.ballUp) {
        if (state.ballY <= TopTurn) {
            events.add({.kind = PlayEventKind::Bounce});
            state.ballUp = 0;
            state.ballY += BallSpeed;
        } else {
            state.ballY -= BallSpeed;
        }
    } else {
        if (state.ballY >= BottomTurn) {
            events.add({.kind = PlayEventKind::Bounce});
            state.ballUp = 1;
            state.ballY -= BallSpeed;
        } else {
            state.ballY += BallSpeed;
        }
    }
}

// The ball's places are remembered: the side probes of the next frames set the ball
// back from there.
void placeBall(PlayState& state, PlayEvents& events) {
    state.placedBeforeX = state.placedX;
    state.placedBeforeY = state.placedY;
    state.placedX = state.ballX;
    state.placedY = state.ballY;
    events.hitPose = state.hitFrames > 1;
    if (events.hitPose) state.hitFrames -= 1;
}

void countDownTime(PlayState& state, PlayEvents& events) {
    events.shownTime = state.timeLeft;
    if (state.timeLeft > TimeOver) state.timeLeft -= 1;
}

PlayEvents playRules(PlayState& state, const FrameInput& input) {
    PlayEvents events;
    moveBall(state, input, events);
    checkCollisions(state, events);
    placeBall(state, events);
    countDownTime(state, events);
    return events;
}

PlayState Game::playState() const {
    PlayState state;
    std::copy(&grid[0][0], &grid[0][0] + GridSize * GridSize, &state.grid[0][0]);
    state.ballX = ballX;
    state.ballY = ballY;
    state.ballUp = ballUp;
    state.ballColour = ballColour;
    state.hitFrames = hitFrames;
    state.placedX = ball.x();
    state.placedY = ball.y();
    state.placedBeforeX = ball.previousX();
    state.placedBeforeY = ball.previousY();
    state.stonesLeft = stonesLeft;
    state.score = score;
    state.timeLeft = timeLeft;
    state.lives = lives;
    state.level = level;
    return state;
}

// The ball's places stay with its sprite, which the frame moves itself.
void Game::takePlayState(const PlayState& state) {
    std::copy(&state.grid[0][0], &state.grid[0][0] + GridSize * GridSize, &grid[0][0]);
    ballX = state.ballX;
    ballY = state.ballY;
    ballUp = state.ballUp;
    ballColour = state.ballColour;
    hitFrames = state.hitFrames;
    stonesLeft = state.stonesLeft;
    score = state.score;
    timeLeft = state.timeLeft;
    lives = state.lives;
    level = state.level;
}

// What the events from the given one on mean for the screens: a death restarts the
// level or ends the game, or else the last stone leads to the next level.
void Game::followEvents(int from) {
    for (const PlayEvent* event = events.begin() + from; event != events.end(); ++event) {
        if (event->kind == PlayEventKind::BallDied) {
            followLostLife(event->gameOver);
            return;
        }
    }
    for (const PlayEvent* event = events.begin() + from; event != events.end(); ++event)
        if (event->kind == PlayEventKind::StoneCleared && event->lastStone) screenState_ = ScreenNextLevel;
}

void Game::playRules() {
    const InputCommand commands = input.poll();
    PlayState state = playState();
    events = ::playRules(state, {.left = (commands & InputLeft) != 0, .right = (commands & InputRight) != 0});
    takePlayState(state);
    ball.setPosition(ballX, ballY);
    ball.setFrame(3 * ballColour + (events.hitPose ? HitPose : ballUp));
    followEvents(0);
}

void Game::checkCollisions() {
    const int from = events.size();
    PlayState state = playState();
    ::checkCollisions(state, events);
    takePlayState(state);
    followEvents(from);
}

void Game::clearColourStone(int column, int row) {
    const int from = events.size();
    PlayState state = playState();
    ::clearColourStone(state, column, row, events);
    takePlayState(state);
    followEvents(from);
}

void Game::pushStone(int column, int row, int targetColumn, int targetRow, int steps) {
    PlayState state = playState();
    ::pushStone(state, column, row, targetColumn, targetRow, steps, events);
    takePlayState(state);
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
