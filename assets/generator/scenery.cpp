// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "figures.h"

namespace assets {

// Paints the parts of a landscape straight onto a cairo context the caller hands in, so calls work
// in painter's order: a sky goes first, and nearer things cover what is already there. Y grows
// downwards, which is why heights are subtracted from a base line. Scattered details come from a
// Random built inside the call from the seed argument, so a seed stands for one fixed layout.
// Colours, line widths and line caps set here can stay on the context after a call. calmDown
// differs: it rewrites the pixels of an Image, so the drawing must have been turned into one
// first.
void skyGradient(cairo_t* cr, double w, double h, Colour top, Colour bottom) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    linearGradient(cr, 0, 0, top, 0, h, bottom);
    cairo_fill(cr);
}

// The glow reaches three radii out, fading from 0.45 opacity at the disc's edge to nothing; a
// radius of 24 gives a halo of 72. The disc goes on last to cover the middle of the glow.
void sunDisc(cairo_t* cr, double x, double y, double radius, Colour colour) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, radius * 3, 0, 2 * M_PI);
    radialGradient(cr, x, y, radius, {colour.r, colour.g, colour.b, 0.45}, radius * 3, {colour.r, colour.g, colour.b, 0});
    cairo_fill(cr);
    fillCircle(cr, x, y, radius, lighter(colour, 0.35));
}

// Reseeding on each call makes this a pure function of x, so separate passes over the same hills
// get the same line. Each octave doubles the frequency range and halves the height, so the offset
// stays within 1.875 times the amplitude: at most 56.25 for an amplitude of 30.
static double hillHeight(double x, unsigned seed, double amplitude) {
    Random random(seed);
    double y = 0;
    for (int octave = 0; octave < 4; ++octave) {
        const double frequency = (0.004 + random.uniform(0, 0.004)) * (1 << octave);
        const double phase = random.uniform(0, 6.28);
        y += std::sin(x * frequency + phase) * amplitude / (1 << octave);
    }
    return y;
}

void hills(cairo_t* cr, double w, double baseY, double bottom, double amplitude, unsigned seed, Colour top, Colour low,
           double snowLine) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, bottom);
    for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, baseY + hillHeight(x, seed, amplitude));
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
    linearGradient(cr, 0, baseY - amplitude, top, 0, bottom, low);
    cairo_fill(cr);
    // A negative snow line means no snow; zero already counts as a height.
    if (snowLine >= 0) {
        // Snow caps where the tops rise above the snow line, thickest on the highest tops.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, baseY + hillHeight(0, seed, amplitude));
        for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, baseY + hillHeight(x, seed, amplitude));
        // The way back runs right to left to close the cap along its lower edge. With the snow
        // line at 160, a top at 140 is 20 above it and gets 15 plus 0 to 6 of snow. At or below
        // the snow line the depth is 0, so both edges meet and nothing shows. The min() term eases
        // the wavy part in over the first 6 units.
        for (double x = w; x >= 0; x -= 4) {
            const double line = baseY + hillHeight(x, seed, amplitude);
            const double above = std::max(0.0, snowLine - line);
            const double depth = above * 0.75 + std::min(1.0, above / 6) * (3 + std::sin(x * 0.11) * 3);
            cairo_line_to(cr, x, line + depth);
        }
        cairo_close_path(cr);
        setColour(cr, rgb(0xF6FAFF));
        cairo_fill(cr);
    }
}

void water(cairo_t* cr, double x0, double y0, double x1, double y1, Colour far, Colour near, unsigned seed) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    linearGradient(cr, 0, y0, far, 0, y1, near);
    cairo_fill(cr);
    Random random(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One streak per 2500 square units, so 500 x 100 gets 20.
    for (int i = 0; i < static_cast<int>((x1 - x0) * (y1 - y0) / 2500); ++i) {
        const double y = random.uniform(y0 + 3, y1 - 2);
        const double x = random.uniform(x0, x1);
        // Streaks grow towards the near edge, from about 8 at the top to at most 38, which gives
        // the surface depth.
        const double len = 8 + (y - y0) / (y1 - y0 + 1) * 30 * random.uniform(0.4, 1);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        setColour(cr, rgb(0xFFFFFF, 0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void forestRow(cairo_t* cr, double x0, double x1, double baseY, double height, unsigned seed, Colour needles,
               double snow, double spacing) {
    Random random(seed);
    // The spacing must be above zero or the loop would not end. With 14, steps vary from 8.4 to
    // 18.2.
    for (double x = x0; x < x1; x += spacing * random.uniform(0.6, 1.3)) {
        const double h = height * random.uniform(0.7, 1.25);
        drawPine(cr, x, baseY + random.uniform(-3, 3), h, mix(needles, rgb(0x1E5A3C), random.uniform(0, 0.4)), snow);
    }
}

// The ends take whatever line cap the context has, for example round ones left by water().
void reflectLine(cairo_t* cr, double x0, double x1, double y, Colour colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    setColour(cr, colour);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void church(cairo_t* cr, double x, double baseY, double s, Colour wall, Colour roof) {
    // A wooden northern church: long nave, a tower with a pointed spire.
    drawHouse(cr, x, baseY, 110 * s, 70 * s, wall, roof);
    // The tower spans from 30 * s left of x to 4 * s right of it, and is painted over the nave.
    const double tx = x - 30 * s;
    cairo_new_path(cr);
    cairo_rectangle(cr, tx, baseY - 95 * s, 34 * s, 95 * s);
    linearGradient(cr, tx, 0, lighter(wall, 0.1), tx + 34 * s, 0, darker(wall, 0.12));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, tx - 5 * s, baseY - 95 * s);
    cairo_line_to(cr, tx + 17 * s, baseY - 160 * s);
    cairo_line_to(cr, tx + 39 * s, baseY - 95 * s);
    cairo_close_path(cr);
    setColour(cr, roof);
    cairo_fill(cr);
    setColour(cr, rgb(0x3A2A20));
    cairo_new_path(cr);
    cairo_arc(cr, tx + 17 * s, baseY - 70 * s, 7 * s, M_PI, 2 * M_PI);
    cairo_rectangle(cr, tx + 10 * s, baseY - 70 * s, 14 * s, 10 * s);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, tx + 11 * s, baseY - 28 * s, 12 * s, 28 * s);
    cairo_fill(cr);
    // Cross.
    setColour(cr, rgb(0xFFE08A));
    // The upright starts 1 * s below the spire's tip so the two join. Both bars share one fill;
    // cairo's default winding rule keeps their crossing solid.
    cairo_new_path(cr);
    cairo_rectangle(cr, tx + 16 * s, baseY - 176 * s, 2.2 * s, 17 * s);
    cairo_rectangle(cr, tx + 11.5 * s, baseY - 171 * s, 11 * s, 2.2 * s);
    cairo_fill(cr);
}

void waterMill(cairo_t* cr, double x, double baseY, double s, Colour wall, Colour roof) {
    drawHouse(cr, x, baseY, 90 * s, 80 * s, wall, roof);
    // The wheel at the water side.
    const double wx = x + 100 * s, wy = baseY - 22 * s, r = 30 * s;
    cairo_new_path(cr);
    cairo_arc(cr, wx, wy, r, 0, 2 * M_PI);
    setColour(cr, rgb(0x6A4428));
    cairo_set_line_width(cr, 5 * s);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3 * s);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_new_path(cr);
        cairo_move_to(cr, wx, wy);
        cairo_line_to(cr, wx + std::cos(a) * r, wy + std::sin(a) * r);
        cairo_stroke(cr);
        // Turning the axes by the spoke's angle lets one rectangle serve as the paddle for all
        // eight spokes, reaching 8 * s beyond the rim's centre line.
        cairo_save(cr);
        cairo_translate(cr, wx + std::cos(a) * r, wy + std::sin(a) * r);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -2 * s, -6 * s, 10 * s, 12 * s);
        setColour(cr, rgb(0x8A5E36));
        cairo_fill(cr);
        cairo_restore(cr);
        setColour(cr, rgb(0x6A4428));
    }
    fillCircle(cr, wx, wy, 5 * s, rgb(0x4A3020));
}

void foam(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned seed) {
    Random random(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < static_cast<int>((x1 - x0) * (y1 - y0) / 260); ++i) {
        const double x = random.uniform(x0, x1), y = random.uniform(y0, y1);
        cairo_new_path(cr);
        // Angles run clockwise on the screen, so this range is the upper part of the circle: a
        // small crest open at the bottom.
        cairo_arc(cr, x, y, random.uniform(3, 8), M_PI * 1.1, M_PI * 1.9);
        setColour(cr, rgb(0xFFFFFF, 0.8));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

// Three bands, each 0.22 of the height below the last, are built from narrow upright strips. One
// phase per band drives both its waving top and its glow, which swings between 0.1 and 0.6.
void aurora(cairo_t* cr, double w, double y, double height, unsigned seed) {
    Random random(seed);
    for (int band = 0; band < 3; ++band) {
        const double phase = random.uniform(0, 6.28), bandY = y + band * height * 0.22;
        const Colour c = band == 1 ? rgb(0x6AE8B8) : band == 2 ? rgb(0x8AD0F0) : rgb(0x4AE890);
        for (double x = 0; x < w; x += 3) {
            const double top = bandY + std::sin(x * 0.012 + phase) * height * 0.25 + std::sin(x * 0.031 + phase) * 10;
            cairo_new_path(cr);
            // Strips are 3.5 wide at steps of 3, so neighbours overlap slightly.
            cairo_rectangle(cr, x, top, 3.5, height * 0.55);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + height * 0.55);
            const double glow = 0.35 + 0.25 * std::sin(x * 0.05 + phase * 3);
            cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, glow);
            cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, p);
            // The context holds its own reference to the pattern, so releasing ours before the
            // fill is fine.
            cairo_pattern_destroy(p);
            cairo_fill(cr);
        }
    }
}

void stars(cairo_t* cr, double w, double h, unsigned seed, int count) {
    Random random(seed);
    for (int i = 0; i < count; ++i) fillCircle(cr, random.uniform(0, w), random.uniform(0, h), random.uniform(0.7, 1.6), rgb(0xFFFFFF, 0.9));
}

void snowfall(cairo_t* cr, double w, double h, unsigned seed, int count) {
    Random random(seed);
    for (int i = 0; i < count; ++i) fillCircle(cr, random.uniform(0, w), random.uniform(0, h), random.uniform(1.2, 2.6), rgb(0xFFFFFF, 0.85));
}

// y is the ground under the hooves and x the middle of the body; the animal faces right.
void reindeer(cairo_t* cr, double x, double y, double s, Colour c) {
    setColour(cr, c);
    ellipsePath(cr, x, y - 14 * s, 14 * s, 7 * s);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.4 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double lx : {-10.0, -6.0, 7.0, 11.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + lx * s, y - 10 * s);
        cairo_line_to(cr, x + lx * s, y);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x + 11 * s, y - 17 * s);
    cairo_line_to(cr, x + 17 * s, y - 27 * s);
    cairo_set_line_width(cr, 4 * s);
    cairo_stroke(cr);
    ellipsePath(cr, x + 20 * s, y - 28 * s, 5 * s, 3.4 * s);
    cairo_fill(cr);
    setColour(cr, darker(c, 0.3));
    cairo_set_line_width(cr, 1.4 * s);
    cairo_new_path(cr);
    cairo_move_to(cr, x + 17 * s, y - 31 * s); cairo_line_to(cr, x + 13 * s, y - 42 * s); cairo_line_to(cr, x + 8 * s, y - 45 * s);
    cairo_move_to(cr, x + 14 * s, y - 38 * s); cairo_line_to(cr, x + 19 * s, y - 44 * s);
    cairo_move_to(cr, x + 20 * s, y - 31 * s); cairo_line_to(cr, x + 22 * s, y - 41 * s); cairo_line_to(cr, x + 27 * s, y - 44 * s);
    cairo_stroke(cr);
}

// Saturation 1 keeps the colours and 0 leaves grey; amount 0 adds no haze and 1 leaves haze alone.
// With saturation 0.5, white haze and amount 0.2, (200, 100, 50) has grey 124.5, becomes (162.25,
// 112.25, 87.25), then (181, 141, 121). No pixel is skipped, so a colour key already in the
// picture would be tinted too.
void calmDown(Image& image, Colour haze, double amount, double saturation) {
    const double hr = haze.r * 255, hg = haze.g * 255, hb = haze.b * 255;
    for (Pixel& p : image.pixels()) {
        double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
        r = grey + (r - grey) * saturation;
        g = grey + (g - grey) * saturation;
        b = grey + (b - grey) * saturation;
        r += (hr - r) * amount;
        g += (hg - g) * amount;
        b += (hb - b) * amount;
        // Saturation above 1 can push a channel out of range, and an unclamped value would spill
        // into its neighbour. The L suffixes match lround's long, as std::clamp needs one type.
        auto c = [](double v) { return static_cast<Pixel>(std::clamp(std::lround(v), 0L, 255L)); };
        p = (c(r) << 16) | (c(g) << 8) | c(b);
    }
}

}  // namespace assets
