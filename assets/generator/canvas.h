// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cairo drawing surface that turns into a game picture with hard edges: every
// pixel ends up either fully opaque or exactly the colour key, so the colour-keyed
// copies of the game never show a pink fringe.
#include <cairo.h>

#include <string_view>

#include "platform/image.h"

namespace assets {

using platform::Image;
using platform::Pixel;

constexpr Pixel Magenta = 0xFF00FF;

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an optional alpha.
constexpr Colour rgb(Pixel value, double alpha = 1.0) {
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha};
}
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);  // toward white
Colour darker(Colour c, double t);   // toward black

class Canvas {
public:
    Canvas(int width, int height);  // fully transparent
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Keyed: pixels less than half covered become magenta, the others are laid over
    // `edge` (the outline colour suits anti-aliased borders best) and made opaque.
    // Unkeyed: everything is laid over `edge`.
    Image toImage(bool keyed, Colour edge = rgb(0x2A2A3A)) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Makes a picture safe for the colour keys of the game: no opaque pixel lies close
// to magenta, and with noBlack no pixel except the given black squares is exactly
// 0x000000 (the stone layer treats black as transparent).
void separateFromKey(Image& image, bool noBlack);

// True when an opaque pixel would be mistaken for the key by eye or by a lenient
// comparison: close to magenta without being it.
bool nearMagenta(Pixel p);

// Copies `source` into `target` at (x, y); both must fit.
void paste(Image& target, const Image& source, int x, int y);

// ---- drawing helpers shared by all pictures ----
void setColour(cairo_t* cr, Colour c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void fillCircle(cairo_t* cr, double x, double y, double radius, Colour c);
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry);
void linearGradient(cairo_t* cr, double x0, double y0, Colour c0, double x1, double y1, Colour c1);
void radialGradient(cairo_t* cr, double x, double y, double r0, Colour c0, double r1, Colour c1);

// Text in the game's bold sans face, from Windows-1252 bytes. Returns the width.
enum class Align { Left, Centre, Right };
double textWidth(cairo_t* cr, std::string_view text1252, double size);
void drawText(cairo_t* cr, std::string_view text1252, double x, double baseline, double size, Colour fill,
              Align align = Align::Left, Colour outline = rgb(0, 0), double outlineWidth = 0);

// Deterministic random numbers, so every build draws the same pictures.
class Random {
public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    unsigned next();
    double uniform(double low, double high);  // [low, high)
    int below(int n);

private:
    unsigned state_;
};

}  // namespace assets
