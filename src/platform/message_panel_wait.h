// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a message box drawn by the game waits, whichever backend feeds it the keys and
// clicks: it closes on a press (not a repeat) of a closing key, or on a click that goes
// down and comes up on OK. The key that closed it is then waited out until it is let
// go, so it does nothing else. A request to quit ends the wait at once.
#include "platform/message_panel.h"

namespace platform {

class MessagePanelWait {
public:
    static constexpr int NoKey = -1;

    explicit MessagePanelWait(const MessagePanel& panel) : okButton_(panel.okButton) {}

    // key: the backend's own number of the key; closes: it is one that closes the box.
    void keyDown(int key, bool closes, bool repeat);
    void keyUp(int key);
    // The left button, in pixels of the picture.
    void buttonDown(int x, int y);
    void buttonUp(int x, int y);
    void quit();

    bool open() const { return state_ == State::Open; }
    // Closed, and the key that closed it let go: the game may go on.
    bool done() const { return state_ == State::Done; }
    bool quitAsked() const { return quit_; }
    // The key that closed the box while it is still held; NoKey otherwise.
    int heldKey() const { return state_ == State::Holding ? closingKey_ : NoKey; }

private:
    enum class State { Open, Holding, Done };

    Rect okButton_;
    State state_ = State::Open;
    int closingKey_ = NoKey;
    bool pressedOnOk_ = false;
    bool quit_ = false;
};

}  // namespace platform
