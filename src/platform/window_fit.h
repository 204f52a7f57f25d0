// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How large a window --window=SCALE opens on a screen of a given room: SCALE times
// the picture where that fits, else the largest whole multiple that fits, else (a
// screen smaller than the picture) the largest size of the picture's shape.
#include <string>

namespace platform {

struct WindowFit {
    int width = 0;
    int height = 0;
    int scale = 0;       // the whole multiple taken; 0 when the picture had to shrink
    bool asked = true;   // the size asked for fits as it is
};

// room: the screen's usable width and height for the window's inside; a room of 0
// or less on either side is unknown, and the size asked for is taken.
WindowFit fitWindow(int pictureWidth, int pictureHeight, int scale, int roomWidth, int roomHeight);

// The line for the error output when the window does not open at the size asked
// for: what was asked, the room, what it opens at. Empty when it does.
std::string fitNote(const WindowFit& fit, int pictureWidth, int pictureHeight, int scale, int roomWidth, int roomHeight);

}  // namespace platform
