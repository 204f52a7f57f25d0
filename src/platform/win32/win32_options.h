// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the Windows backend shows the game.
namespace platform {

struct Win32Options {
    bool windowed = false;  // a window on the desktop instead of the exclusive display
    int scale = 1;          // window size in multiples of 800 x 600 (windowed only)
    bool integerScale = false;  // --integer-scale; the exclusive display has no bars to fit
    int refreshHz = 60;     // a flip returns at the next boundary of this rate
};

}  // namespace platform
