// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sprite sheets: frames side by side in one row. The game never draws the last
// pixel row of a frame, so nothing is painted there.
#include <functional>

#include "canvas.h"
#include "display/pictures.h"

namespace assets {

using FramePainter = std::function<void(cairo_t* cr, int frame)>;

// Paints each frame clipped to its own cell (without the last row) and makes hard edges.
// With noBlack no opaque pixel is exactly black: the stone layer takes black as transparent.
Image drawSheet(int frameWidth, int frameHeight, int frames, bool noBlack, const FramePainter& paint,
                Colour edge = rgb(0x2A2A3A));

// The same, in the frame layout the game's table gives the picture.
Image drawSheet(PictureId id, bool noBlack, const FramePainter& paint, Colour edge = rgb(0x2A2A3A));

// Fills frame `frame` of a sheet with exactly `colour`, every row of it.
void fillFrame(Image& sheet, int frameWidth, int frame, Pixel colour);

// A four- or five-pointed sparkle.
void sparkle(cairo_t* cr, double x, double y, double radius, Colour colour, int points = 4, double turn = 0);

}  // namespace assets
