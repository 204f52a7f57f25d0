// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Windows services need of one another: the display, the keyboard and the
// mouse work on the window, the window hands its mouse messages to the mouse, and every
// place where the game waits shows a changed primary page.
namespace platform {

class Win32Window;
class Win32Display;
class Win32Mouse;

struct Win32Context {
    Win32Window* window = nullptr;
    Win32Display* display = nullptr;
    Win32Mouse* mouse = nullptr;
    bool wholeFactors = false;  // --integer-scale: the picture is enlarged by whole factors only

    // The game may have written straight onto the visible page ("Game Over") and
    // now waits: the screen must show that picture during the wait.
    void showPrimaryIfChanged();
};

}  // namespace platform
