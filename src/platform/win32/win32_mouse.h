// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse over the game window, for the level editor: the window procedure hands its
// mouse messages here, and their client pixels become pixels of the picture as the
// display shows it (the whole client area, enlarged in a larger window).
#include <windows.h>

#include <deque>

#include "platform/services.h"
#include "platform/win32/win32_context.h"

namespace platform {

// Where a point of the window's client area lies on the 800 x 600 picture, as the
// display shows it there (in the middle, its shape kept).
void picturePoint(const Win32Context& context, HWND window, LPARAM clientPoint, int& x, int& y);

class Win32Mouse : public Mouse {
public:
    explicit Win32Mouse(Win32Context& context) : context_(context) {}

    bool nextEvent(MouseEvent& event) override;
    void showCursor() override;

    // Keeps a mouse message of the window; false for any other message.
    bool take(UINT message, LPARAM lParam);

private:
    Win32Context& context_;
    std::deque<MouseEvent> events_;
};

}  // namespace platform
