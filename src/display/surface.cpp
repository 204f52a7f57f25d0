// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/surface.h"

#include <string>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "shell/report.h"

// Owns one image at a time and copies from it onto a target. Loading goes through creation, which
// drops the previous image, so a pointer taken earlier from surface() must be fetched again after
// either call. Drawing leaves out key pixels, while restoring an area copies every pixel.
bool Surface::create(int width, int height, Pixel colourKey, platform::Display* display) {
    // Without this, a null display would leave the old image in place and pass the check below.
    release();
    this->width = width;
    this->height = height;
    if (display) image = display->createSurface(width, height);
    if (!image) return reportError("Fehler bei anlegen der Oberfl\xE4" "che");
    this->colourKey = colourKey;
    image->setColourKey(colourKey);
    return true;
}

bool Surface::load(int width, int height, const char* path, Pixel colourKey, platform::Display* display) {
    if (!create(width, height, colourKey, display)) return false;
    // A missing picture is reported, but the surface stays: the game goes on with it.
    // The box does not say which picture; the error output does, and why.
    std::string failure = "no file named";
    if (!path || !platform::loadBitmapInto(path, *image, &failure)) {
        const std::string detail = "knoddel: cannot load the picture " + platform::fullPath(path) + ": " + failure;
        reportDetail(detail.c_str());
        reportError("Fehler beim Laden des Bildes");
    }
    // False comes back only when the surface itself could not be created.
    return true;
}

bool Surface::fill(Pixel colour) {
    platform::fill(image.get(), colour);
    return true;
}

bool Surface::draw(int x, int y, platform::Image* target) {
    platform::bltFast(target, x, y, image.get(), nullptr, true);
    return true;
}

// The area is both source and destination: one starting at (35, 35) lands at (35, 35).
bool Surface::restoreArea(const platform::Rect& area, platform::Image* target) {
    platform::bltFast(target, area.left, area.top, image.get(), &area, false);
    return true;
}

void Surface::release() { image.reset(); }
