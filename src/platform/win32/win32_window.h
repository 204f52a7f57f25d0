// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one game window: a borderless 800 x 600 pop-up at the screen's origin that the
// display takes over, or a framed window on the desktop. Its window procedure turns
// Esc, F1, F3 (with the keyboard's own repeat) and the close command into events.
#include <windows.h>

#include <deque>

#include "platform/key_taps.h"
#include "platform/services.h"
#include "platform/win32/win32_context.h"
#include "platform/win32/win32_options.h"

namespace platform {

class Win32Window : public Window {
public:
    Win32Window(Win32Context& context, const Win32Options& options);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool create(const char* title) override;
    void destroy() override;
    bool nextEvent(WindowEvent& event) override;
    void hideCursor() override;
    bool serveWindowMessages() override;

    HWND handle() const { return window_; }
    bool hasEvent() const { return !events_.empty(); }
    // The player asked to close the window, and the game has not seen it yet.
    bool closeWaiting() const;
    // Shows or hides the pointer over the window; returns whether it was shown.
    bool showCursor(bool shown);
    // Gives the window a frame and the size of scale x (width x height) of picture,
    // or the largest that fits the desktop, centred on it; for --window the error
    // output says when it is not the size asked for.
    void becomeFramed(int width, int height);
    // Back to the borderless pop-up at the screen's origin that the exclusive display takes.
    void becomePopup();
    // A borderless window over the whole screen, for a full screen whose display mode
    // could not be set: the picture is shown in it scaled, with black bars.
    void coverScreen();
    bool isFramed() const { return framed_; }
    // The steering keys that went down since the last call, shortly before now (a tap
    // between two reads of the keyboard still counts once); taking them clears them.
    KeyState takePressedKeys(std::uint32_t now) { return pressed_.take(now); }
    void forgetPressedKeys() { pressed_.forget(); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    Win32Context& context_;
    Win32Options options_;
    HWND window_ = nullptr;
    bool framed_ = false;
    bool cursorHidden_ = false;
    std::deque<WindowEvent> events_;
    KeyTaps pressed_;  // on the message clock (GetMessageTime, GetTickCount)
};

}  // namespace platform
