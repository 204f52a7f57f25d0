// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_panel_wait.h"

namespace platform {

void MessagePanelWait::keyDown(int key, bool closes, bool repeat) {
    if (state_ != State::Open || !closes || repeat) return;
    closingKey_ = key;
    state_ = State::Holding;
}

void MessagePanelWait::keyUp(int key) {
    if (state_ == State::Holding && key == closingKey_) state_ = State::Done;
}

void MessagePanelWait::buttonDown(int x, int y) {
    if (state_ == State::Open) pressedOnOk_ = contains(okButton_, x, y);
}

// A press that began beside OK and ends on it does not count: the player slid onto it.
void MessagePanelWait::buttonUp(int x, int y) {
    if (state_ == State::Open && pressedOnOk_ && contains(okButton_, x, y)) state_ = State::Done;
    pressedOnOk_ = false;
}

void MessagePanelWait::quit() {
    quit_ = true;
    state_ = State::Done;
}

}  // namespace platform
