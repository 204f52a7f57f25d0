// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures.h"

#include <algorithm>
#include <cmath>

namespace assets {

// Builds the hero, the stones and the scenery from cairo paths and gradients, deriving most shades
// from one base colour through lighter and darker. drawStone moves the origin to the stamp's
// corner and picks a file-local painter, which can then use fixed coordinates inside the 35 x 35
// cell; the other public painters work from the position and size they are given. They share the
// caller's context: outside drawStone, colours, line widths and caps set here remain in force on
// return. An index outside 0..3 is clamped here, so 7 gives blue.
Colour stoneColour(int colour) {
    static const Pixel colours[4] = {0xE8402C, 0xF6C21C, 0x3DB04A, 0x2F74E0};  // red, yellow, green, blue
    return rgb(colours[std::clamp(colour, 0, 3)]);
}

namespace {

void eye(cairo_t* cr, double x, double y, double rx, double ry, double lookX, double lookY, Colour ink) {
    ellipsePath(cr, x, y, rx, ry);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, std::max(0.6, rx * 0.22));
    cairo_stroke(cr);
    // The pupil's travel is cut so that it stays inside the white. With rx = 3.4 the pupil is
    // about 2.1 and may travel 1.5; a sideways look of 0.8 moves it 1.2, so its edge reaches 3.3.
    const double pupil = rx * 0.62;
    fillCircle(cr, x + lookX * (rx - pupil * 0.9), y + lookY * (ry - pupil * 0.9), pupil, rgb(0x1C1C2C));
    if (rx > 3) fillCircle(cr, x + lookX * (rx - pupil) - pupil * 0.35, y + lookY * (ry - pupil) - pupil * 0.4,
                           pupil * 0.35, rgb(0xFFFFFF));
}

}  // namespace

// Paints from back to front: body, rim, shine, eyes, cheeks, mouth. The first ellipse is appended
// to the current path, so the path must be empty on entry.
void drawKnoddel(cairo_t* cr, double cx, double cy, double r, Colour body, Look look, double squash,
                 double outline) {
    // Stretching one axis and dividing the other keeps the area the same: r = 20 with squash 1.25
    // gives 25 by 16. squash must not be zero.
    const double rx = r * squash, ry = r / squash;
    const Colour ink = darker(body, 0.72);
    // Body with a soft light from the upper left.
    ellipsePath(cr, cx, cy, rx, ry);
    // The inner circle sits up and to the left, which places the highlight there. The outer radius
    // follows r, not rx; beyond it the gradient stays at its last colour, so the ends of a
    // flattened ball are evenly dark.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - 0.35 * rx, cy - 0.4 * ry, r * 0.05, cx, cy, r * 1.05);
    const Colour light = lighter(body, 0.5), dark = darker(body, 0.35);
    cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.55, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, shade);
    cairo_pattern_destroy(shade);
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    // The factor is applied after the minimum, so it can still thin the rim of a small ball: r =
    // 10 with outline 0.5 gives 0.5.
    cairo_set_line_width(cr, std::max(1.0, r * 0.075) * outline);
    cairo_stroke(cr);
    // Shine.
    cairo_save(cr);
    cairo_translate(cr, cx - 0.42 * rx, cy - 0.5 * ry);
    // With y growing downward a negative angle turns counter-clockwise, so the right end of the
    // shine tips up by about 34 degrees.
    cairo_rotate(cr, -0.6);
    ellipsePath(cr, 0, 0, r * 0.24, r * 0.13);
    setColour(cr, rgb(0xFFFFFF, 0.85));
    cairo_fill(cr);
    cairo_restore(cr);

    // Face.
    const bool small = r < 14;
    const double eyeY = cy - 0.12 * ry, eyeDx = 0.32 * rx;
    const double erx = small ? r * 0.2 : r * 0.17, ery = small ? r * 0.26 : r * 0.23;
    double lookX = 0, lookY = 0;
    // Only the four directions set an offset. For the other looks the face stays centred, so the
    // shifts below are zero.
    switch (look) {
        case Look::Down: lookY = 0.7; break;
        case Look::Up: lookY = -0.7; break;
        case Look::Left: lookX = -0.8; break;
        case Look::Right: lookX = 0.8; break;
        default: break;
    }
    // The face slides along with the glance, as if the ball were turning: r = 20 looking right
    // moves it 1.92 units.
    const double faceShift = lookX * r * 0.12;
    const double faceLift = lookY * r * 0.1;
    const Colour mouthInk = rgb(0x3A1410);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (look == Look::Squint || look == Look::Happy) {
        for (int side : {-1, 1}) {
            const double x = cx + side * eyeDx + faceShift;
            cairo_new_path(cr);
            // Both ends lie below the middle point, which makes each closed eye an upward-pointing
            // chevron.
            cairo_move_to(cr, x - erx, eyeY + ery * 0.3);
            cairo_line_to(cr, x, eyeY - ery * 0.5);
            cairo_line_to(cr, x + erx, eyeY + ery * 0.3);
            setColour(cr, rgb(0x1C1C2C));
            cairo_set_line_width(cr, std::max(1.0, r * 0.08));
            cairo_stroke(cr);
        }
    } else if (look == Look::Dizzy) {
        for (int side : {-1, 1}) {
            const double x = cx + side * eyeDx, d = erx * 0.9;
            cairo_new_path(cr);
            cairo_move_to(cr, x - d, eyeY - d);
            cairo_line_to(cr, x + d, eyeY + d);
            cairo_move_to(cr, x + d, eyeY - d);
            cairo_line_to(cr, x - d, eyeY + d);
            setColour(cr, rgb(0x1C1C2C));
            cairo_set_line_width(cr, std::max(1.0, r * 0.08));
            cairo_stroke(cr);
        }
    } else {
        // The growth applies to the eyeball, and eye derives the pupil and line width from it, so
        // they grow too.
        const double grow = look == Look::Surprised ? 1.2 : 1.0;
        for (int side : {-1, 1})
            eye(cr, cx + side * eyeDx + faceShift, eyeY + faceLift, erx * grow, ery * grow, lookX, lookY,
                rgb(0x1C1C2C));
    }
    // Cheeks.
    if (!small) {
        for (int side : {-1, 1}) {
            ellipsePath(cr, cx + side * 0.56 * rx + faceShift, cy + 0.2 * ry, r * 0.13, r * 0.08);
            setColour(cr, rgb(0xFF9A7A, 0.55));
            cairo_fill(cr);
        }
    }
    // Mouth.
    const double mx = cx + faceShift, my = cy + 0.3 * ry + faceLift;
    cairo_new_path(cr);
    if (look == Look::Happy) {
        cairo_move_to(cr, mx - 0.3 * r, my - 0.05 * r);
        // With both control points 0.38 r down, the curve's lowest point is about 0.27 r below my.
        // The tongue ends at 0.25 r and so stays inside the mouth.
        cairo_curve_to(cr, mx - 0.25 * r, my + 0.38 * r, mx + 0.25 * r, my + 0.38 * r, mx + 0.3 * r, my - 0.05 * r);
        cairo_close_path(cr);
        setColour(cr, mouthInk);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, std::max(1.0, r * 0.05));
        cairo_stroke(cr);
        if (!small) {
            ellipsePath(cr, mx, my + 0.18 * r, 0.13 * r, 0.07 * r);
            setColour(cr, rgb(0xF07A6A));
            cairo_fill(cr);
        }
    } else if (look == Look::Surprised || look == Look::Dizzy) {
        ellipsePath(cr, mx, my + 0.04 * r, 0.11 * r, 0.13 * r);
        setColour(cr, mouthInk);
        cairo_fill(cr);
    } else {
        // As y grows downward, the angles from 45 to 135 degrees trace the bottom of the circle,
        // which gives a smile.
        cairo_arc(cr, mx, my - 0.12 * r, 0.24 * r, 0.25 * M_PI, 0.75 * M_PI);
        setColour(cr, mouthInk);
        cairo_set_line_width(cr, std::max(1.0, r * 0.07));
        cairo_stroke(cr);
    }
}

namespace {

// The line straddles the edge, so the callers' inset of 1.2 with a width of 1.4 puts the outermost
// ink at 0.5 and keeps the rim within the stamp. The path must be empty beforehand, since
// roundedRect appends to it.
void bevelBlock(cairo_t* cr, double x, double y, double w, double h, double radius, Colour base) {
    roundedRect(cr, x, y, w, h, radius);
    linearGradient(cr, x, y, lighter(base, 0.35), x, y + h, darker(base, 0.25));
    cairo_fill_preserve(cr);
    setColour(cr, darker(base, 0.6));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// Leaves a path for the caller to fill. Angle 0 points right and M_PI / 2 points down, with the
// tip `size` units from (x, y) and the base 0.6 * size behind it.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, size, 0);
    cairo_line_to(cr, -size * 0.6, -size * 0.8);
    cairo_line_to(cr, -size * 0.6, size * 0.8);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void colourStone(cairo_t* cr, Colour c) {
    bevelBlock(cr, 1.2, 1.2, 32.6, 31.6, 5, c);
    // A raised, faceted middle: it reads as a gem to be collected.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 7);
    cairo_line_to(cr, 27, 7);
    cairo_line_to(cr, 27, 26);
    cairo_line_to(cr, 8, 26);
    cairo_close_path(cr);
    linearGradient(cr, 8, 7, lighter(c, 0.55), 27, 26, darker(c, 0.05));
    cairo_fill(cr);
    // Facets between the middle and the rim.
    cairo_new_path(cr);
    // The top, bottom and right facets get their own shade, from light above to dark below. The
    // left side has none and shows the bevel's gradient.
    cairo_move_to(cr, 2.5, 2.5); cairo_line_to(cr, 8, 7); cairo_line_to(cr, 27, 7); cairo_line_to(cr, 32.5, 2.5);
    cairo_close_path(cr);
    setColour(cr, lighter(c, 0.45));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 2.5, 31.5); cairo_line_to(cr, 8, 26); cairo_line_to(cr, 27, 26); cairo_line_to(cr, 32.5, 31.5);
    cairo_close_path(cr);
    setColour(cr, darker(c, 0.3));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 32.5, 2.5); cairo_line_to(cr, 27, 7); cairo_line_to(cr, 27, 26); cairo_line_to(cr, 32.5, 31.5);
    cairo_close_path(cr);
    setColour(cr, darker(c, 0.15));
    cairo_fill(cr);
    // The facets' outer corners reach about 0.2 units past the rounded edge, over the rim drawn by
    // bevelBlock, so the rim is stroked again on top.
    roundedRect(cr, 1.2, 1.2, 32.6, 31.6, 5);
    setColour(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Glint.
    cairo_save(cr);
    cairo_translate(cr, 13, 12);
    cairo_rotate(cr, -0.7);
    ellipsePath(cr, 0, 0, 4, 1.8);
    setColour(cr, rgb(0xFFFFFF, 0.9));
    cairo_fill(cr);
    cairo_restore(cr);
}

void pushStone(cairo_t* cr, Colour c) {
    // A rounder, softer block with arrows all round: it can be shoved.
    bevelBlock(cr, 1.2, 1.2, 32.6, 31.6, 10, c);
    roundedRect(cr, 5, 5, 25, 23.5, 7);
    setColour(cr, darker(c, 0.18));
    cairo_fill(cr);
    const Colour arrow = rgb(0xFFFFFF, 0.95);
    // arrowHead sets no colour and a fill clears only the path, so this one source serves all four
    // arrows.
    setColour(cr, arrow);
    arrowHead(cr, 17.5, 7.6, -M_PI / 2, 3.6);  cairo_fill(cr);
    arrowHead(cr, 17.5, 25.9, M_PI / 2, 3.6);  cairo_fill(cr);
    arrowHead(cr, 7.6, 16.75, M_PI, 3.6);      cairo_fill(cr);
    arrowHead(cr, 27.4, 16.75, 0, 3.6);        cairo_fill(cr);
    fillCircle(cr, 17.5, 16.75, 3.4, rgb(0xFFFFFF, 0.95));
    fillCircle(cr, 17.5, 16.75, 1.8, darker(c, 0.1));
}

void colourChanger(cairo_t* cr, Colour c) {
    // A pale stone carrying a big drop of the colour it gives, with a turning arrow.
    bevelBlock(cr, 1.2, 1.2, 32.6, 31.6, 5, rgb(0xD8DEE6));
    cairo_new_path(cr);
    // The arc runs clockwise from 27 to 315 degrees and leaves a gap of 72 degrees at the right
    // for the arrow.
    cairo_arc(cr, 17.5, 16.8, 12, 0.15 * M_PI, 1.75 * M_PI);
    setColour(cr, rgb(0x4A5262));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    setColour(cr, rgb(0x4A5262));
    // The head sits on the arc's end point, near (26, 8.3). Adding a quarter turn to the end angle
    // gives the direction of travel there, down and to the right.
    arrowHead(cr, 17.5 + 12 * std::cos(1.75 * M_PI), 16.8 + 12 * std::sin(1.75 * M_PI), 1.75 * M_PI + M_PI / 2, 3.4);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 17.5, 16.8, 8.2, 0, 2 * M_PI);
    // The gradient is centred up and left of the drop, so the far lower right lies beyond radius
    // 8.2 and takes the plain colour.
    radialGradient(cr, 15, 14, 0.5, lighter(c, 0.55), 8.2, c);
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    fillCircle(cr, 14.8, 14, 2, rgb(0xFFFFFF, 0.9));
}

void wall(cairo_t* cr) {
    const Colour stone = rgb(0x8E8A94);
    roundedRect(cr, 0.5, 0.5, 34, 33, 2.5);
    setColour(cr, rgb(0x4C4852));
    cairo_fill(cr);
    // Top and bottom of the three courses, each 9.5 high with 1.5 of mortar between them.
    const double rows[3][2] = {{1.5, 11}, {12.5, 22}, {23.5, 33}};
    for (int row = 0; row < 3; ++row) {
        const double y0 = rows[row][0], y1 = rows[row][1];
        // The middle course starts half a brick to the left, so its joints do not line up with
        // those above and below.
        const double offset = row % 2 ? -8.5 : 0;
        for (double x = offset; x < 35; x += 17) {
            // Bricks are trimmed to 1.5..33.5. In the middle course this leaves 1.5..7.5, 10..24.5
            // and 27..33.5.
            const double left = std::max(1.5, x + 1.5), right = std::min(33.5, x + 16.0);
            // Drops slivers and empty spans: in the outer courses x = 34 would give 35.5..33.5, a
            // negative width.
            if (right - left < 3) continue;
            const Colour brick = row == 1 && x > 5 ? lighter(stone, 0.06) : x < 5 ? darker(stone, 0.05) : stone;
            roundedRect(cr, left, y0, right - left, y1 - y0, 1.5);
            linearGradient(cr, 0, y0, lighter(brick, 0.3), 0, y1, darker(brick, 0.18));
            cairo_fill(cr);
        }
    }
}

void deathStone(cairo_t* cr) {
    // Hazard stripes round a dark red face with a skull: danger at a glance.
    roundedRect(cr, 0.8, 0.8, 33.4, 32.4, 4);
    setColour(cr, rgb(0x1E1A10));
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, 0.8, 0.8, 33.4, 32.4, 4);
    // Keeps the slanted stripes inside the rounded corners. The restore after the loop lifts the
    // clip again, or the rest would be cut by it as well.
    cairo_clip(cr);
    setColour(cr, rgb(0xFFD21A));
    // Each stripe is 4 wide on a pitch of 8 and moves 35 to the right on its way down. The loop
    // therefore starts far to the left: the stripe at s = -32 is at x = 3..7 by the bottom.
    for (double s = -40; s < 40; s += 8) {
        cairo_new_path(cr);
        cairo_move_to(cr, s, 0);
        cairo_line_to(cr, s + 4, 0);
        cairo_line_to(cr, s + 4 + 35, 35);
        cairo_line_to(cr, s + 35, 35);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The face covers the middle and leaves a striped band about 3.7 wide on each side.
    roundedRect(cr, 4.5, 4.5, 26, 25, 3);
    radialGradient(cr, 15, 13, 1, rgb(0xD8322A), 18, rgb(0x6A0E0E));
    cairo_fill(cr);
    // Skull.
    const Colour bone = rgb(0xFFF6E8), hollow = rgb(0x2A0808);
    fillCircle(cr, 17.5, 14.5, 7.6, bone);
    roundedRect(cr, 13, 17, 9, 8.5, 1.8);
    setColour(cr, bone);
    cairo_fill(cr);
    fillCircle(cr, 14.4, 14.8, 2.3, hollow);
    fillCircle(cr, 20.6, 14.8, 2.3, hollow);
    cairo_new_path(cr);
    cairo_move_to(cr, 17.5, 17.2); cairo_line_to(cr, 16.2, 19.6); cairo_line_to(cr, 18.8, 19.6);
    cairo_close_path(cr);
    setColour(cr, hollow);
    cairo_fill(cr);
    // The strokes between the teeth use the hollow colour still set from the nose.
    cairo_set_line_width(cr, 1.0);
    for (double tx : {15.3, 17.5, 19.7}) {
        cairo_new_path(cr);
        cairo_move_to(cr, tx, 21.4);
        cairo_line_to(cr, tx, 25.3);
        cairo_stroke(cr);
    }
}

}  // namespace

// The coloured groups use the same colour order, so kinds 3, 7 and 11 are all green. A kind
// outside 1..14 draws nothing. The save and restore keep the shift and the painters' line settings
// from reaching the caller.
void drawStone(cairo_t* cr, double x, double y, int kind) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (kind >= 1 && kind <= 4) colourStone(cr, stoneColour(kind - 1));
    else if (kind >= 5 && kind <= 8) pushStone(cr, stoneColour(kind - 5));
    else if (kind >= 9 && kind <= 12) colourChanger(cr, stoneColour(kind - 9));
    else if (kind == 13) wall(cr);
    else if (kind == 14) deathStone(cr);
    cairo_restore(cr);
}

void drawPine(cairo_t* cr, double x, double baseY, double height, Colour needles, double snow) {
    const double trunk = height * 0.12;
    cairo_new_path(cr);
    cairo_rectangle(cr, x - trunk * 0.35, baseY - trunk, trunk * 0.7, trunk);
    setColour(cr, rgb(0x6A4A32));
    cairo_fill(cr);
    const int tiers = 3;
    for (int t = 0; t < tiers; ++t) {
        // Tiers go from top to bottom, so each lower tip covers the foot of the tier above. For
        // height 100 they span 100 to 49.6, 76 to 29.6 and 52 to 9.6 above the ground, and the
        // last one hides the top of the 12-unit trunk.
        const double top = baseY - height + t * height * 0.24;
        const double bottom = baseY - trunk * 0.8 - (tiers - 1 - t) * height * 0.2;
        const double half = height * (0.2 + 0.09 * t);
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        linearGradient(cr, x - half, top, lighter(needles, 0.12), x + half, bottom, darker(needles, 0.22));
        cairo_fill(cr);
        // `snow` sets how far the cap reaches down: at 1 its lowest point is 48% of the way down
        // the tier. Zero or less leaves the tier bare.
        if (snow > 0) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + half * 0.45 * snow, top + (bottom - top) * 0.45 * snow);
            cairo_line_to(cr, x + half * 0.1, top + (bottom - top) * 0.36 * snow);
            cairo_line_to(cr, x - half * 0.2, top + (bottom - top) * 0.48 * snow);
            cairo_line_to(cr, x - half * 0.45 * snow, top + (bottom - top) * 0.42 * snow);
            cairo_close_path(cr);
            setColour(cr, rgb(0xF4F8FC));
            cairo_fill(cr);
        }
    }
}

void drawBirch(cairo_t* cr, double x, double baseY, double height, Colour leaves) {
    const double w = height * 0.06;
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w / 2, baseY - height * 0.75, w, height * 0.75);
    setColour(cr, rgb(0xF2EEE6));
    cairo_fill(cr);
    setColour(cr, rgb(0x3A3A3A));
    // Bark marks begin at 70% of the height and stop 3 units above the ground; height 100 gives
    // seven of them.
    for (double y = baseY - height * 0.7; y < baseY - 3; y += height * 0.11) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x - w / 2, y, w * 0.55, std::max(1.0, height * 0.02));
        cairo_fill(cr);
    }
    const double cy = baseY - height * 0.72;
    for (int i = 0; i < 5; ++i) {
        // 1.26 radians is about a fifth of a turn, so the five circles form a ring round the top
        // of the trunk.
        const double a = i * 1.26;
        fillCircle(cr, x + std::cos(a) * height * 0.12, cy + std::sin(a) * height * 0.1 - height * 0.05,
                   height * 0.17, i % 2 ? leaves : lighter(leaves, 0.12));
    }
}

void drawCloud(cairo_t* cr, double x, double y, double width, Colour colour) {
    const double h = width * 0.28;
    const double bumps[5][3] = {{0.18, 0.62, 0.2}, {0.38, 0.42, 0.26}, {0.6, 0.38, 0.22}, {0.8, 0.58, 0.18}, {0.5, 0.7, 0.2}};
    cairo_new_path(cr);
    for (const auto& b : bumps) {
        // Without a new sub-path each, the bumps would be joined by straight lines.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + b[0] * width, y + b[1] * h * 2 - h * 0.4, b[2] * width, 0, 2 * M_PI);
    }
    roundedRect(cr, x + width * 0.05, y + h * 0.55, width * 0.9, h * 0.85, h * 0.42);
    // The bumps overlap each other and the base. They all run the same way round, so the winding
    // rule fills them as one shape, where even-odd would leave holes. The rule stays set on the
    // context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    linearGradient(cr, 0, y - h * 0.4, lighter(colour, 0.5), 0, y + h * 1.4, darker(colour, 0.08));
    cairo_fill(cr);
}

void drawHouse(cairo_t* cr, double x, double baseY, double width, double height, Colour wall, Colour roof) {
    const double wallH = height * 0.58;
    cairo_new_path(cr);
    cairo_rectangle(cr, x, baseY - wallH, width, wallH);
    setColour(cr, wall);
    cairo_fill(cr);
    // Board lines.
    setColour(cr, darker(wall, 0.15));
    cairo_set_line_width(cr, std::max(0.8, width * 0.02));
    // Starts one fifth below the eaves, so no board line falls on the roof edge.
    for (double ly = baseY - wallH + wallH / 5; ly < baseY; ly += wallH / 5) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, ly);
        cairo_line_to(cr, x + width, ly);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x - width * 0.1, baseY - wallH);
    cairo_line_to(cr, x + width / 2, baseY - height);
    cairo_line_to(cr, x + width * 1.1, baseY - wallH);
    cairo_close_path(cr);
    setColour(cr, roof);
    cairo_fill(cr);
    // White corner boards and window.
    setColour(cr, rgb(0xF4F0E8));
    cairo_new_path(cr);
    // The pale frame is painted first and the smaller yellow pane over it, leaving a border of 2%
    // of the width at the sides and 2% of the wall height above and below.
    cairo_rectangle(cr, x + width * 0.18, baseY - wallH * 0.72, width * 0.24, wallH * 0.32);
    cairo_fill(cr);
    setColour(cr, rgb(0xFFE38A));
    cairo_new_path(cr);
    cairo_rectangle(cr, x + width * 0.2, baseY - wallH * 0.7, width * 0.2, wallH * 0.28);
    cairo_fill(cr);
    setColour(cr, darker(wall, 0.45));
    cairo_new_path(cr);
    cairo_rectangle(cr, x + width * 0.6, baseY - wallH * 0.62, width * 0.2, wallH * 0.62);
    cairo_fill(cr);
}

void drawBird(cairo_t* cr, double cx, double cy, double span, double wing, Colour colour) {
    // The sign is flipped because y grows downward: wing = 1 raises the tips by 0.32 of the span,
    // and -1 lowers them as much.
    const double half = span / 2, lift = -wing * span * 0.32;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half, cy + lift);
    // The outline runs along the upper edge from the left tip to the right one and returns along
    // the lower edge.
    cairo_curve_to(cr, cx - half * 0.6, cy + lift * 0.6 - span * 0.06, cx - half * 0.2, cy - span * 0.04, cx, cy + span * 0.06);
    cairo_curve_to(cr, cx + half * 0.2, cy - span * 0.04, cx + half * 0.6, cy + lift * 0.6 - span * 0.06, cx + half, cy + lift);
    cairo_curve_to(cr, cx + half * 0.55, cy + lift * 0.4 + span * 0.06, cx + half * 0.2, cy + span * 0.12, cx, cy + span * 0.16);
    cairo_curve_to(cr, cx - half * 0.2, cy + span * 0.12, cx - half * 0.55, cy + lift * 0.4 + span * 0.06, cx - half, cy + lift);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    setColour(cr, darker(colour, 0.5));
    cairo_set_line_width(cr, std::max(0.8, span * 0.03));
    cairo_stroke(cr);
    // The body comes last, so it hides the outline where the wings meet.
    ellipsePath(cr, cx, cy + span * 0.08, span * 0.09, span * 0.07);
    setColour(cr, colour);
    cairo_fill(cr);
}

void snowflake(cairo_t* cr, double x, double y, double radius, Colour colour) {
    setColour(cr, colour);
    cairo_set_line_width(cr, std::max(1.0, radius * 0.18));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each stroke crosses the full width, so three of them 60 degrees apart make six arms.
    for (int i = 0; i < 3; ++i) {
        const double a = i * M_PI / 3;
        cairo_new_path(cr);
        cairo_move_to(cr, x - std::cos(a) * radius, y - std::sin(a) * radius);
        cairo_line_to(cr, x + std::cos(a) * radius, y + std::sin(a) * radius);
        cairo_stroke(cr);
    }
}

}  // namespace assets
