// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing that must survive the page flips goes onto both pages of the flip chain:
// the back buffer and the visible primary surface.
#include "display/display.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "shell/screen_text.h"

// A line of text and where its top-left corner stands.
struct PlacedText {
    const char* text;
    int x;
    int y;
};

inline void fillBothPages(Pixel colour) {
    platform::fill(backBuffer, colour);
    platform::fill(primarySurface, colour);
}

inline void drawOnBothPages(Surface& picture, int x, int y) {
    picture.draw(x, y, backBuffer);
    picture.draw(x, y, primarySurface);
}

inline void drawOnBothPages(Sprite& sprite) {
    sprite.draw(backBuffer);
    sprite.draw(primarySurface);
}

inline void textOnBothPages(const char* text, int x, int y, bool transparent) {
    drawText(text, x, y, transparent, backBuffer);
    drawText(text, x, y, transparent, primarySurface);
}

inline void numberOnBothPages(int value, int x, int y, bool transparent) {
    drawNumber(value, x, y, transparent, backBuffer);
    drawNumber(value, x, y, transparent, primarySurface);
}
