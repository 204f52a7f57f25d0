// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the SDL services need of one another: the display draws into the window, the
// keyboard asks the window for its focus and adds the gamepads' keys, and every place where the game waits also
// shows a changed primary page and starts music that is queued.
namespace platform {

class SdlWindow;
class SdlDisplay;
class SdlAudio;
class SdlMouse;
class SdlGamepads;

struct SdlContext {
    SdlWindow* window = nullptr;
    SdlDisplay* display = nullptr;
    SdlAudio* audio = nullptr;
    SdlMouse* mouse = nullptr;
    SdlGamepads* gamepads = nullptr;

    // The game may have written straight onto the visible page ("Game Over") and
    // now waits: the window must show that picture during the wait.
    void showPrimaryIfChanged();
    // Music queued behind a piece that has ended starts here, on the game's thread.
    void startQueuedMusic();
};

}  // namespace platform
