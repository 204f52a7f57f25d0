// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One off-screen surface with its colour key: a picture loaded from a bitmap file or
// an empty layer the game paints into. Created and released explicitly.
#include <memory>

#include "display/display.h"

class Surface {
public:
    bool create(int width, int height, Pixel colourKey, platform::Display* display);
    bool load(int width, int height, const char* path, Pixel colourKey, platform::Display* display);
    bool fill(Pixel colour);
    bool draw(int x, int y, platform::Image* target);
    // Puts one rectangle of the picture back at the same place on target, key pixels
    // included: for a full-screen picture, that part of the screen as it first was.
    bool restoreArea(const platform::Rect& area, platform::Image* target);
    platform::Image* surface() const { return image.get(); }
    void release();

    Pixel colourKey = 0;
    int width = 0;
    int height = 0;

private:
    std::unique_ptr<platform::Image> image;
};
