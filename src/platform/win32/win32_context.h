#pragma once
// What the Windows services need of one another: the display and the keyboard work
// on the window, and every place where the game waits shows a changed primary page.
namespace platform {

class Win32Window;
class Win32Display;

struct Win32Context {
    Win32Window* window = nullptr;
    Win32Display* display = nullptr;

    // The game may have written straight onto the visible page ("Game Over") and
    // now waits: the screen must show that picture during the wait.
    void showPrimaryIfChanged();
};

}  // namespace platform
