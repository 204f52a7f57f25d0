// SPDX-License-Identifier: GPL-3.0-or-later
// The two eyes of the side panel. eyeEvent starts an animation or places the eyes,
// and every call, whatever its event, ends with one tick of the eyes' state machine.
// The state lives in the screen-step fields, which belong to the screens outside play.
#include "platform/random.h"
#include "play/game.h"
#include "shell/clock.h"

namespace {

// An animation runs in the state numbered like the event that starts it: the pause
// enters the state the event left in screenCounter.
enum EyeState : std::int32_t {
    EyeIdle = 0,
    EyePause = 1,
    EyeClose = 2,
    EyeRest = 3,
    EyeRolling = EyeRoll,
    EyeSweeping = EyeSweep,
    EyeStaring = EyeStare,
    EyeFlickering = EyeFlicker,
    EyeGlancing = EyeGlanceSame,
    EyeCrossGlancing = EyeGlanceCross,
    EyeWinking = EyeWink,
    EyeFollowing = EyeFollowBall,
};

constexpr int Eye1X = 652, Eye1Y = 379;
constexpr int Eye2X = 685, Eye2Y = 377;
constexpr int RestFrame = 0;
constexpr int ClosedFrame = 8;
constexpr std::uint32_t PauseLength = 500;

void drawEye(Sprite& eye, bool bothPages) {
    if (bothPages) eye.draw(primarySurface);
    eye.draw(backBuffer);
}

void showEyes(Game& game, int frame1, int frame2) {
    game.eye1.setFrame(frame1);
    game.eye2.setFrame(frame2);
    drawEye(game.eye1, true);
    drawEye(game.eye2, true);
}

void drawEyesOnBack(Game& game) {
    game.eye1.draw(backBuffer);
    game.eye2.draw(backBuffer);
}

// The animation counter runs up while eyeFlag is 0 and down while it is 1.
void count(Game& game) { game.screenValue += game.eyeFlag == 1 ? -1 : 1; }

// The glances: at 0, 7 and 14 each eye takes the next of its three frames.
void glance(Game& game, const int (&frames1)[3], const int (&frames2)[3]) {
    drawEyesOnBack(game);
    const int at = game.screenValue == 0 ? 0 : game.screenValue == 7 ? 1 : game.screenValue == 14 ? 2 : -1;
    if (at >= 0) {
        game.eye1.setFrame(frames1[at]);
        game.eye2.setFrame(frames2[at]);
    }
    if (game.screenValue == 0) game.eyeFlag = 0;
    if (game.screenValue == 14) game.eyeFlag = 1;
    count(game);
}

void randomFrames(Game& game) {
    game.eye1.setFrame(platform::rand() % 7);
    game.eye2.setFrame(platform::rand() % 7);
}

void startAnimation(Game& game, std::int32_t event, std::int32_t value, std::int32_t flag, std::int32_t duration) {
    game.screenStep = EyeClose;
    game.screenCounter = event;
    game.screenValue = value;
    game.eyeFlag = flag;
    game.eyeDuration = duration;
    game.screenTime = timeGetTime();
}

}  // namespace

void Game::eyeEvent(std::int32_t event, std::int32_t param) {
    switch (event) {
        case EyeReset:
            screenStep = 0;
            screenCounter = 0;
            screenValue = 0;
            screenSpeed = 0.0f;
            break;
        case EyePlace:
            for (int i = 0; i < 3; ++i) {
                eye1.setPosition(Eye1X, Eye1Y);
                eye2.setPosition(Eye2X, Eye2Y);
            }
            showEyes(*this, RestFrame, RestFrame);
            screenTime = timeGetTime();
            break;
        case EyeRoll:
        case EyeSweep:
        case EyeFlicker:
        case EyeGlanceSame:
        case EyeGlanceCross:
        case EyeWink:
            startAnimation(*this, event, 0, 0, param);
            break;
        case EyeStare: {
            const int frame1 = platform::rand() % 7;
            const int frame2 = platform::rand() % 7;
            startAnimation(*this, EyeStare, frame1, frame2, param / 2);
            break;
        }
        case EyeFollowBall:
            startAnimation(*this, EyeFollowBall, 4, ClosedFrame, param);
            break;
        default:
            break;
    }
    eyeTick();
}

void Game::eyeTick() {
    const std::uint32_t now = timeGetTime();
    switch (screenStep) {
        case EyePause:
            if (elapsedMoreThan(now, screenTime, PauseLength)) {
                screenStep = screenCounter;
                screenTime = now;
            }
            return;
        case EyeClose:
            showEyes(*this, ClosedFrame, ClosedFrame);
            screenTime = now;
            screenStep = EyePause;
            return;
        case EyeRest:
            showEyes(*this, RestFrame, RestFrame);
            screenStep = EyeIdle;
            return;
        case EyeRolling:
            eye1.setFrame(screenValue / 4);
            eye2.setFrame(screenValue / 4);
            drawEyesOnBack(*this);
            screenValue = screenValue >= 31 ? 0 : screenValue + 1;
            break;
        case EyeSweeping:
            // The counter reaches 25 to 28, frame 10, which neither sheet holds: the
            // eyes then keep the picture of frame 9.
            eye1.setFrame(screenValue / 5 + 5);
            eye2.setFrame(screenValue / 5 + 5);
            drawEyesOnBack(*this);
            if (screenValue == 0) eyeFlag = 0;
            if (screenValue == 28) eyeFlag = 1;
            count(*this);
            break;
        case EyeStaring:
            eye1.setFrame(screenValue);
            eye2.setFrame(eyeFlag);
            drawEyesOnBack(*this);
            break;
        case EyeFlickering:
            drawEyesOnBack(*this);
            if (screenValue == 0) {
                eyeFlag = 0;
                randomFrames(*this);
            } else if (screenValue == 15) {
                eyeFlag = 1;
                randomFrames(*this);
            }
            count(*this);
            break;
        case EyeGlancing:
            glance(*this, {0, 9, 4}, {0, 9, 4});
            break;
        case EyeCrossGlancing:
            glance(*this, {2, 9, 6}, {6, 9, 2});
            break;
        case EyeWinking:
            drawEyesOnBack(*this);
            if (screenValue == 0) {
                eyeFlag = 0;
                eye1.setFrame(platform::rand() % 7);
                eye2.setFrame(ClosedFrame);
            } else if (screenValue == 35) {
                eyeFlag = 1;
                eye1.setFrame(ClosedFrame);
                eye2.setFrame(platform::rand() % 7);
            }
            count(*this);
            break;
        case EyeFollowing:
            eye1.setFrame(ballY / 200 + 3);
            eye2.setFrame(eyeFlag);
            drawEyesOnBack(*this);
            break;
        default:
            return;  // idle, or a state no event sets
    }

    // Every animation ends with the eyes closing, a pause and the rest picture.
    const std::uint32_t duration = eyeDuration > 0 ? static_cast<std::uint32_t>(eyeDuration) : 0;
    if (elapsedMoreThan(now, screenTime, duration)) {
        screenTime = now;
        eyeDuration = PauseLength;
        screenStep = EyeClose;
        screenCounter = EyeRest;
    }
}
