// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the SDL backend shows the game.
namespace platform {

struct SdlOptions {
    bool windowed = false;  // a normal window instead of the whole desktop
    int scale = 1;          // window size in multiples of 800 x 600 (windowed only)
    bool integerScale = false;  // enlarge the picture by whole factors only
    int refreshHz = 60;     // a flip returns at the next boundary of this rate
};

}  // namespace platform
