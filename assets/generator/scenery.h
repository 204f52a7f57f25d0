// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Landscape pieces for the level pictures and the toy land of the stories.
#include "canvas.h"

namespace assets {

void skyGradient(cairo_t* cr, double w, double h, Colour top, Colour bottom);
void sunDisc(cairo_t* cr, double x, double y, double radius, Colour colour);
// A band of rolling hills whose top line wanders around `baseY`; filled down to `bottom`.
void hills(cairo_t* cr, double w, double baseY, double bottom, double amplitude, unsigned seed, Colour top,
           Colour low, double snowLine = -1);
// Water between y0 and y1, with soft light streaks.
void water(cairo_t* cr, double x0, double y0, double x1, double y1, Colour far, Colour near, unsigned seed);
void forestRow(cairo_t* cr, double x0, double x1, double baseY, double height, unsigned seed, Colour needles,
               double snow, double spacing = 14);
void reflectLine(cairo_t* cr, double x0, double x1, double y, Colour colour);
void church(cairo_t* cr, double x, double baseY, double scale, Colour wall, Colour roof);
void waterMill(cairo_t* cr, double x, double baseY, double scale, Colour wall, Colour roof);
void foam(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned seed);
void aurora(cairo_t* cr, double w, double y, double height, unsigned seed);
void stars(cairo_t* cr, double w, double h, unsigned seed, int count);
void snowfall(cairo_t* cr, double w, double h, unsigned seed, int count);
void reindeer(cairo_t* cr, double x, double baseY, double scale, Colour colour);

// Lays a soft haze over a picture so the stones in front stay easy to see.
void calmDown(Image& image, Colour haze, double amount, double saturation);

}  // namespace assets
