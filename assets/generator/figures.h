// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures and props that several pictures share, so the hero, the stones and
// the scenery look the same wherever they appear.
#include "canvas.h"

namespace assets {

// The four ball colours; the colour stones, push stones and colour changers use the same.
Colour stoneColour(int colour);

enum class Look { Ahead, Down, Up, Left, Right, Squint, Happy, Surprised, Dizzy };

// Knoddel, the round hero: a glossy ball with a face. `squash` > 1 flattens him.
void drawKnoddel(cairo_t* cr, double cx, double cy, double radius, Colour body, Look look,
                 double squash = 1.0, double outline = 1.0);

// One 35 x 35 stamp of the stone sheet for grid value `kind` (1 .. 14), top left at (x, y).
void drawStone(cairo_t* cr, double x, double y, int kind);

// Scenery.
void drawPine(cairo_t* cr, double x, double baseY, double height, Colour needles, double snow);
void drawBirch(cairo_t* cr, double x, double baseY, double height, Colour leaves);
void drawCloud(cairo_t* cr, double x, double y, double width, Colour colour);
void drawHouse(cairo_t* cr, double x, double baseY, double width, double height, Colour wall, Colour roof);
void drawBird(cairo_t* cr, double cx, double cy, double span, double wing, Colour colour);  // wing -1..1
void snowflake(cairo_t* cr, double x, double y, double radius, Colour colour);

}  // namespace assets
