// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the play screen: ball, stones, their animations, the eyes and
// the frame with the side panel.
#include <cmath>

#include "figures.h"
#include "pictures.h"
#include "sheet.h"

namespace assets {
namespace {

// Produces the sprite sheets and the still background of the play screen, and adds them to the
// picture list under their ids. For a sheet, drawSheet calls a small function with a frame number,
// and that number alone decides what is painted; some frames are left empty or filled afterwards.
// The background is drawn on a single canvas, after which the play area is cut out as a rectangle
// of the key colour. The two skin colours are shared by the gnome's face and the eye sheets, so
// the lids match the face around them.
const Colour Skin = rgb(0xF6CDA8);
const Colour SkinInk = rgb(0x6A4030);

Image ballSheet() {
    return drawSheet(PictureBall, false, [](cairo_t* cr, int frame) {
        // Frames are grouped in threes per colour. Frame 7, for example, is colour 7 / 3 = 2 in
        // pose 7 % 3 = 1, looking up. Another pose would change both divisors and shift the frames
        // that follow.
        const int colour = frame / 3, pose = frame % 3;
        const Colour body = stoneColour(colour);
        if (pose == 0) drawKnoddel(cr, 10.5, 10, 9.2, body, Look::Down, 0.95);
        if (pose == 1) drawKnoddel(cr, 10.5, 10, 9.2, body, Look::Up, 0.95);
        if (pose == 2) drawKnoddel(cr, 10.5, 10.8, 8.6, body, Look::Squint, 1.12);
    });
}

// Stone numbers start at 1 and frames at 0, hence the + 1; pushSheet relies on the same numbering.
Image stoneSheet() {
    return drawSheet(PictureStones, true, [](cairo_t* cr, int frame) { drawStone(cr, 0, 0, frame + 1); });
}

// The break-up of a cleared stone: a flash, then shards and sparkles flying apart.
// It has no colour of its own, so it fits a stone of any colour.
void breakUp(cairo_t* cr, int frame) {
    const Colour shard = rgb(0xE2E8F2), shardInk = rgb(0x4A5670), gold = rgb(0xFFC83A);
    // Frame 0 shows the stone still whole but cracked and returns early; the shards below belong
    // to the later frames.
    if (frame == 0) {
        roundedRect(cr, 2.5, 2.5, 30, 29, 5);
        setColour(cr, shard);
        cairo_fill_preserve(cr);
        setColour(cr, shardInk);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.3);
        const double cracks[][4] = {{17.5, 16.5, 8, 5}, {17.5, 16.5, 28, 6}, {17.5, 16.5, 6, 27}, {17.5, 16.5, 29, 26}};
        for (const auto& c : cracks) {
            cairo_new_path(cr);
            cairo_move_to(cr, c[0], c[1]);
            // The middle point of each crack is pushed 2 right and 1 up from the straight line,
            // which gives it a kink. The first one bends at (14.75, 9.75).
            cairo_line_to(cr, (c[0] + c[2]) / 2 + 2, (c[1] + c[3]) / 2 - 1);
            cairo_line_to(cr, c[2], c[3]);
            cairo_stroke(cr);
        }
        sparkle(cr, 17.5, 16.5, 7, gold);
        return;
    }
    // Shards move out while they shrink. Frames 1 to 3 give spreads of 4.2, 8.4 and 12.6 and sizes
    // of 7.7, 5.9 and 4.1. At frame 3 the centres are 17.6 from the middle on the diagonals, about
    // 12.4 in x and y, still inside the 35 unit frame.
    const double spread = frame * 4.2, size = 9.5 - frame * 1.8;
    const double turn = frame * 0.5;
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 4 + i * M_PI / 2;
        const double x = 17.5 + std::cos(a) * (5 + spread), y = 16.5 + std::sin(a) * (5 + spread);
        if (size > 1.5) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Neighbouring shards spin in opposite directions. The save and restore around them
            // keep the turn from reaching the sparkles.
            cairo_rotate(cr, turn * (i % 2 ? 1 : -1));
            cairo_new_path(cr);
            cairo_move_to(cr, -size / 2, -size / 2);
            cairo_line_to(cr, size / 2, -size / 3);
            cairo_line_to(cr, size / 3, size / 2);
            cairo_close_path(cr);
            setColour(cr, shard);
            cairo_fill_preserve(cr);
            setColour(cr, shardInk);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // An eighth of a turn further on, so the sparkles fly between the shards, straight up,
        // down and sideways.
        const double b = a + M_PI / 4;
        const double sr = 4.2 - frame * 0.4;
        sparkle(cr, 17.5 + std::cos(b) * (3 + spread * 0.8), 16.5 + std::sin(b) * (3 + spread * 0.8), sr,
                i % 2 ? gold : rgb(0xFF8A3A), 4, turn);
    }
    // The white core has radius 4 in frame 1 and 2 in frame 2. Frame 3 would bring it to 0, so it
    // is left out from there on.
    if (frame <= 2) sparkle(cr, 17.5, 16.5, 6 - frame * 2, rgb(0xFFFFFF));
}

// Frame 4 is shown last and stays on the screen until something covers it, so it is
// empty: the stone has gone.
Image killSheet() {
    // Six frames: 0 to 3 hold the break-up, nothing is drawn in 4, and 5 is filled with black once
    // the sheet exists.
    Image sheet = drawSheet(35, 35, 6, true, [](cairo_t* cr, int frame) {
        if (frame < 4) breakUp(cr, frame);
    }, rgb(0x4A5670));
    fillFrame(sheet, 35, 5, 0x000000);
    return sheet;
}

Image pushSheet() {
    Image sheet = drawSheet(PicturePushStones, true, [](cairo_t* cr, int frame) {
        // Frames 0 to 3 repeat stones 5 to 8, drawn by the same function as in stoneSheet, so a
        // stone looks the same when it starts to move. Frame 4 gets no drawing and is filled black
        // below.
        if (frame < 4) drawStone(cr, 0, 0, frame + 5);
    });
    fillFrame(sheet, 35, 4, 0x000000);
    return sheet;
}

// The ball meets a death stone: it turns to grey stone, cracks and bursts into a puff.
void burst(cairo_t* cr, int frame) {
    const Colour stone = rgb(0xB4BCC8), ink = rgb(0x3A4050), puff = rgb(0xE4E8EE);
    // The first three frames show the whole ball and return. The rest fall through to the burst,
    // which counts its own steps from 0.
    switch (frame) {
        case 0: drawKnoddel(cr, 10.5, 10, 9.2, stone, Look::Surprised); return;
        case 1: drawKnoddel(cr, 10.5, 10.6, 8.8, stone, Look::Dizzy, 1.14); return;
        case 2:
            drawKnoddel(cr, 10.5, 10, 9.4, stone, Look::Dizzy);
            setColour(cr, ink);
            cairo_set_line_width(cr, 1.1);
            cairo_new_path(cr);
            cairo_move_to(cr, 10.5, 1.5); cairo_line_to(cr, 9, 6); cairo_line_to(cr, 12, 9); cairo_line_to(cr, 10, 13);
            cairo_move_to(cr, 2, 9); cairo_line_to(cr, 6, 11); cairo_line_to(cr, 5, 15);
            cairo_stroke(cr);
            return;
        default: break;
    }
    const int step = frame - 3;  // 0 .. 4
    const double spread = 3 + step * 1.7;
    // Over the five steps the pieces shrink from 4.2 to 1.2 while spread grows from 3 to 9.8.
    const double size = std::max(0.0, 4.2 - step * 0.75);
    for (int i = 0; i < 6; ++i) {
        // Six pieces stand 60 degrees apart, and the ring turns by 0.3 radians per step, so the
        // burst swirls as it opens.
        const double a = i * M_PI / 3 + step * 0.3;
        const double x = 10.5 + std::cos(a) * spread, y = 10 + std::sin(a) * spread;
        // Dust appears from step 2, with radii 3.15, 2.7 and 2.25. It is painted before its shard,
        // which therefore stays visible on top.
        if (step >= 2) fillCircle(cr, x, y, 1.8 + (5 - step) * 0.45, puff);
        if (size > 0.8) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + step);
            cairo_new_path(cr);
            cairo_move_to(cr, -size, -size * 0.6);
            cairo_line_to(cr, size, -size * 0.4);
            cairo_line_to(cr, 0, size);
            cairo_close_path(cr);
            setColour(cr, stone);
            cairo_fill_preserve(cr);
            setColour(cr, ink);
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    if (step <= 1) sparkle(cr, 10.5, 10, 5 - step, rgb(0xFFE070));
}

// The last frame stays on the screen through the waits after a death, so it is empty:
// the ball has gone.
Image deathSheet() {
    return drawSheet(PictureBallDeath, false, [](cairo_t* cr, int frame) {
        // The limit is needed for the empty frame: burst has no upper bound of its own, and frame
        // 8 would be step 5, which still draws puffs of radius 1.8.
        if (frame < 8) burst(cr, frame);
    }, rgb(0x3A4050));
}

// Pupil directions of the eye frames 1 .. 7; frame 0 looks straight ahead. Left is
// toward the play area: 3 upper left, 4 left, 5 lower left.
constexpr double PupilAngle[8] = {0, 45, 90, 135, 180, 225, 270, 315};

// Frames 0 to 7 are an open eye with different gazes, 8 is the closed eye and 9 the wide open one.
// Sizes derive from w and h, so the two eyes can have different frames.
void eyeFrame(cairo_t* cr, int w, int h, int frame) {
    const double cx = w / 2.0, cy = (h - 1) / 2.0;
    // The margin of 1.3 leaves room for the outline: half of its 1.6 width lies outside the
    // ellipse, so 0.5 remains.
    const double rx = w / 2.0 - 1.3, ry = (h - 1) / 2.0 - 1.3;
    const double line = 1.6;
    if (frame == 8) {  // closed: the lid, with its lashes
        ellipsePath(cr, cx, cy, rx, ry);
        linearGradient(cr, 0, 0, lighter(Skin, 0.2), 0, h, darker(Skin, 0.12));
        cairo_fill_preserve(cr);
        setColour(cr, SkinInk);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // Angles grow clockwise on the screen because y points down. Going backwards from 0.9 to
        // 0.1 of pi passes through the bottom, so the lid sags; cairo_arc with these angles would
        // run over the top.
        cairo_arc_negative(cr, cx, cy - ry * 0.35, rx * 0.85, M_PI * 0.9, M_PI * 0.1);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        for (int i = -2; i <= 2; ++i) {
            // Five lashes around straight down, about 17 degrees apart. They start on the lid
            // curve, using the same centre and radius, so a change to the arc above must be
            // repeated here.
            const double a = M_PI / 2 + i * 0.3;
            const double x0 = cx + std::cos(a) * rx * 0.85, y0 = cy - ry * 0.35 + std::sin(a) * rx * 0.85;
            cairo_new_path(cr);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x0 + std::cos(a) * 3.5, y0 + std::sin(a) * 3.5);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        return;
    }
    ellipsePath(cr, cx, cy, rx, ry);
    radialGradient(cr, cx - rx * 0.3, cy - ry * 0.3, 1, rgb(0xFFFFFF), ry * 1.1, rgb(0xDCE4EE));
    cairo_fill(cr);
    const bool wide = frame == 9;
    // The wide eye gets a smaller iris and no upper lid, so more white shows around it.
    const double iris = (wide ? 0.27 : 0.34) * w;
    double px = cx, py = cy;
    if (frame >= 1 && frame <= 7) {
        const double a = PupilAngle[frame] * M_PI / 180;
        // The iris centre stops 0.7 of its radius short of the rim, so in a sideways look 0.3 of
        // it goes past the edge and is cut off by the clip. Subtracting the sine turns the angle
        // the usual way up: frame 3, at 135 degrees, looks to the upper left.
        px = cx + std::cos(a) * (rx - iris * 0.7);
        py = cy - std::sin(a) * (ry - iris * 0.75);
    }
    cairo_save(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    // A clip can only be narrowed, so the restore further down is what lifts it. The outline waits
    // until then, or the outer half of its line would be lost.
    cairo_clip(cr);
    fillCircle(cr, px, py, iris, rgb(0x3C78C0));
    fillCircle(cr, px, py, iris * 0.55, rgb(0x141A28));
    fillCircle(cr, px - iris * 0.35, py - iris * 0.4, iris * 0.28, rgb(0xFFFFFF));
    if (!wide) {  // a relaxed upper lid
        cairo_new_path(cr);
        // A plain rectangle is enough for the lid, since the clip gives it the curve of the eye.
        // It covers the top 0.28 of ry, or 14 percent of the eye's height.
        cairo_rectangle(cr, 0, 0, w, cy - ry * 0.72);
        setColour(cr, Skin);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, cy - ry * 0.72);
        cairo_line_to(cr, w, cy - ry * 0.72);
        setColour(cr, SkinInk);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    setColour(cr, SkinInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// Reads the size from the picture table, so both eyes share this code and follow their own table
// entries.
Image eyeSheet(PictureId id) {
    const int w = picture(id).frameWidth, h = picture(id).height;
    return drawSheet(id, false, [w, h](cairo_t* cr, int frame) { eyeFrame(cr, w, h, frame); }, SkinInk);
}

// ---- the play screen ----

void woodBoard(cairo_t* cr, double x, double y, double w, double h, double radius) {
    roundedRect(cr, x, y, w, h, radius);
    linearGradient(cr, x, y, rgb(0xE3A866), x + w * 0.3, y + h, rgb(0xB9773E));
    cairo_fill(cr);
    // Grain.
    cairo_save(cr);
    // The fill above used up the path, so the board outline is built again, this time to hold the
    // grain inside the rounded corners.
    roundedRect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    Random random(7);
    setColour(cr, rgb(0x9A5E2C, 0.35));
    cairo_set_line_width(cr, 1.2);
    // Lines come 7 to 12 units apart. Using gy in the sine as well gives each line a different
    // phase, so the waves do not run in parallel.
    for (double gy = y + 4; gy < y + h; gy += 7 + random.uniform(0, 5)) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, gy);
        for (double gx = x; gx <= x + w; gx += 40)
            cairo_line_to(cr, gx, gy + std::sin(gx * 0.02 + gy) * 2.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void bolt(cairo_t* cr, double x, double y) {
    // A dark disc of radius 5 under a bright one of radius 4 leaves a rim of 1. The highlight sits
    // up and to the left.
    fillCircle(cr, x, y, 5, rgb(0x7A5020));
    radialGradient(cr, x - 1.5, y - 1.5, 0.5, rgb(0xFFF0B0), 4.5, rgb(0xC89A34));
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Each letter in one of the ball colours: the game's name as its own toy blocks.
void colourfulTitle(cairo_t* cr, std::string_view title, double cx, double baseline, double size) {
    // Measures the whole title to find its left end, then moves on by the width of each letter.
    // substr takes one byte at a time, so the title has to be plain ASCII; an umlaut in UTF-8
    // would be split in two.
    const double total = textWidth(cr, title, size);
    double x = cx - total / 2;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const std::string_view letter = title.substr(i, 1);
        // Cycles through four colours: the seven letters of the title get 0, 1, 2, 3, 0, 1, 2.
        const Colour c = stoneColour(static_cast<int>(i % 4));
        drawText(cr, letter, x + size * 0.05, baseline + size * 0.07, size, rgb(0x1A2438, 0.45));
        drawText(cr, letter, x, baseline, size, c, Align::Left, rgb(0x1A2438), size * 0.14);
        x += textWidth(cr, letter, size);
    }
}

// Positions depend on textTop alone. For 50 the plaque covers 41 to 75 and the black band 46 to
// 70. The plaques are 34 high and placed 50 apart, which leaves gaps of 16.
void statPlaque(cairo_t* cr, std::string_view label, double textTop) {
    roundedRect(cr, 608, textTop - 9, 186, 34, 9);
    linearGradient(cr, 0, textTop - 9, rgb(0x34466A), 0, textTop + 25, rgb(0x1E2A44));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0xF4F8FF));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    drawText(cr, label, 616, textTop + 13.5, 15, rgb(0xFFE59A));
    // Black like the band the game writes its numbers on, so the band does not show.
    roundedRect(cr, 694, textTop - 4, 96, 24, 5);
    setColour(cr, rgb(0x000000));
    cairo_fill(cr);
}

// Painted in layers from back to front at fixed panel coordinates. It has no eyes, because those
// are the separate eye sheets; moving the face means moving them too.
void gnomeFace(cairo_t* cr) {
    const double cx = 684, cy = 408;
    // Hat, pointing up with a bobble.
    cairo_new_path(cr);
    cairo_move_to(cr, 620, 372);
    cairo_curve_to(cr, 640, 330, 668, 300, 706, 284);
    cairo_curve_to(cr, 712, 310, 730, 340, 748, 372);
    cairo_close_path(cr);
    linearGradient(cr, 620, 300, rgb(0xF0543C), 748, 372, rgb(0xB82A22));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x5A1410));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    fillCircle(cr, 708, 282, 9, rgb(0xFFFFFF));
    // Ears and face.
    for (int side : {-1, 1}) {
        // The ears are centred on the edge of the face, 56 from the middle, so the face painted
        // next hides their inner halves.
        ellipsePath(cr, cx + side * 56, cy + 4, 9, 14);
        setColour(cr, Skin);
        cairo_fill_preserve(cr);
        setColour(cr, SkinInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    ellipsePath(cr, cx, cy, 56, 50);
    radialGradient(cr, cx - 18, cy - 18, 4, lighter(Skin, 0.25), 60, darker(Skin, 0.08));
    cairo_fill_preserve(cr);
    setColour(cr, SkinInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Beard.
    cairo_new_path(cr);
    // Starts and ends at the cheeks, 54 to each side of the middle, and hangs to 540, well below
    // the chin at 458. The moustache and nose follow, as they overlap its upper edge.
    cairo_move_to(cr, 630, 420);
    cairo_curve_to(cr, 636, 470, 660, 520, 684, 540);
    cairo_curve_to(cr, 708, 520, 732, 470, 738, 420);
    cairo_curve_to(cr, 720, 446, 700, 438, 684, 438);
    cairo_curve_to(cr, 668, 438, 648, 446, 630, 420);
    cairo_close_path(cr);
    linearGradient(cr, 0, 420, rgb(0xFFFFFF), 0, 540, rgb(0xD8E2EE));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x8A96AA));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Moustache and nose.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, 436);
        cairo_curve_to(cr, cx + side * 10, 428, cx + side * 26, 430, cx + side * 32, 444);
        cairo_curve_to(cr, cx + side * 22, 440, cx + side * 10, 446, cx, 442);
        cairo_close_path(cr);
        setColour(cr, rgb(0xF4F6FA));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x8A96AA));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    ellipsePath(cr, cx, 428, 10, 9);
    radialGradient(cr, cx - 3, 425, 1, rgb(0xFFB49A), 10, rgb(0xE0735A));
    cairo_fill_preserve(cr);
    setColour(cr, SkinInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        ellipsePath(cr, cx + side * 38, 424, 8, 5);
        setColour(cr, rgb(0xFF9A7A, 0.5));
        cairo_fill(cr);
    }
    // Brim of the hat over the forehead.
    roundedRect(cr, 622, 354, 126, 20, 10);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x9AA6BA));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Brows.
    setColour(cr, rgb(0xE6ECF4));
    cairo_set_line_width(cr, 4);
    // The round cap and the line width stay set after this function, as nothing restores them.
    // playScreen calls it as its last drawing step.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double bx : {665.5, 700.5}) {
        cairo_new_path(cr);
        cairo_move_to(cr, bx - 12, 380);
        cairo_line_to(cr, bx + 12, 378);
        cairo_stroke(cr);
    }
}

Image playScreen() {
    // The canvas takes its size from the picture table, but the coordinates below are written for
    // 800 by 600.
    Canvas canvas(picture(PicturePlayScreen).width, picture(PicturePlayScreen).height);
    cairo_t* cr = canvas.cr();
    // Panel ground: a snowy winter sky.
    cairo_rectangle(cr, 0, 0, 800, 600);
    linearGradient(cr, 0, 0, rgb(0x8FC8EC), 0, 600, rgb(0xE4F2FA));
    cairo_fill(cr);
    Random random(31);
    for (int i = 0; i < 40; ++i)
        snowflake(cr, random.uniform(604, 796), random.uniform(20, 590), random.uniform(2.5, 5.5), rgb(0xFFFFFF, 0.7));
    // Snow hills and little pines at the foot of the panel.
    cairo_new_path(cr);
    cairo_move_to(cr, 600, 600);
    cairo_line_to(cr, 600, 520);
    cairo_curve_to(cr, 650, 490, 700, 530, 740, 500);
    cairo_curve_to(cr, 770, 485, 790, 500, 800, 505);
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    setColour(cr, rgb(0xF6FAFE));
    cairo_fill(cr);
    drawPine(cr, 622, 548, 56, rgb(0x2E7A4E), 0.8);
    drawPine(cr, 770, 540, 66, rgb(0x2E7A4E), 0.8);
    drawPine(cr, 748, 552, 40, rgb(0x3A8A58), 0.8);

    // The wooden frame round the play area; its inner edge is solid wall for the ball.
    woodBoard(cr, 2, 2, 602, 596, 14);
    cairo_new_path(cr);
    // The dark recess runs from 31 to 599 and from 31 to 564. The play area cut out later runs
    // from 35 to 595 and from 35 to 560, so a rim of 4 units remains on each side.
    cairo_rectangle(cr, 31, 31, 568, 533);
    setColour(cr, rgb(0x6A3E1C));
    cairo_fill(cr);
    for (double bx : {17.0, 300.0, 587.0})
        for (double by : {17.0, 580.0}) bolt(cr, bx, by);
    for (double by : {300.0}) { bolt(cr, 17, by); bolt(cr, 587, by); }

    colourfulTitle(cr, "Knoddel", 702, 224, 34);
    statPlaque(cr, "Leben", 50);
    statPlaque(cr, "Punkte", 100);
    statPlaque(cr, "Zeit", 150);
    // The place-name field, with a map pin.
    roundedRect(cr, 608, 240, 186, 32, 9);
    linearGradient(cr, 0, 240, rgb(0x34466A), 0, 272, rgb(0x1E2A44));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0xF4F8FF));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 644, 244, 146, 24, 5);
    setColour(cr, rgb(0x000000));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The arc goes over the top from lower left to lower right, and the line down to (626, 266)
    // with the closing edge forms the point of the pin.
    cairo_arc(cr, 626, 251, 7, M_PI * 0.85, M_PI * 2.15);
    cairo_line_to(cr, 626, 266);
    cairo_close_path(cr);
    setColour(cr, stoneColour(0));
    cairo_fill(cr);
    fillCircle(cr, 626, 251, 2.8, rgb(0xFFFFFF));

    gnomeFace(cr);
    // The hole is cut in the finished image, not drawn with cairo, so its pixels hold the exact
    // key colour and have no blended edges.
    Image image = canvas.toImage(false);
    // The play area itself: the level picture covers it.
    for (int y = 35; y < 560; ++y)
        for (int x = 35; x < 595; ++x) image.row(y)[x] = Magenta;
    separateFromKey(image, false);
    return image;
}

}  // namespace

// The id stored here must be the one the sheet was drawn for, since most of the functions look up
// their frame layout by it. killSheet has its size written in, so it has to be kept in step with
// its table entry by hand.
void addPlayPictures(PictureList& list) {
    list.push_back({PictureBall, ballSheet()});
    list.push_back({PictureStones, stoneSheet()});
    list.push_back({PictureBreakUp, killSheet()});
    list.push_back({PicturePushStones, pushSheet()});
    list.push_back({PictureBallDeath, deathSheet()});
    list.push_back({PictureEye1, eyeSheet(PictureEye1)});
    list.push_back({PictureEye2, eyeSheet(PictureEye2)});
    list.push_back({PicturePlayScreen, playScreen()});
}

}  // namespace assets
