// SPDX-License-Identifier: GPL-3.0-or-later
// The menu picture with its buttons, the greeting card and the two maker logos.
#include <cmath>

#include "figures.h"
#include "pictures.h"
#include "scenery.h"
#include "sheet.h"

namespace assets {
namespace {

// Each letter in one of the ball colours, with a dark rim and a soft shadow.
void titleLetters(cairo_t* cr, std::string_view title, double cx, double baseline, double size) {
    // The whole title is measured first, so that the letters, placed one by one from the left, end
    // up centred on cx.
    const double total = textWidth(cr, title, size);
    double x = cx - total / 2;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const std::string_view letter = title.substr(i, 1);
        // Neighbouring letters bob in opposite directions: at size 84 the even ones sit 3.36 below
        // the baseline, the odd ones as far above it.
        const double bob = (i % 2 ? -1 : 1) * size * 0.04;
        // The shadow goes down before its letter, which then covers all but the part offset to the
        // right and below.
        drawText(cr, letter, x + size * 0.05, baseline + bob + size * 0.07, size, rgb(0x10182A, 0.5));
        drawText(cr, letter, x, baseline + bob, size, stoneColour(static_cast<int>(i % 4)), Align::Left,
                 rgb(0x1A2438), size * 0.12);
        x += textWidth(cr, letter, size);
    }
}

// The rules at a glance, right of everything the menu screens write: each stone kind
// with its name and what it does.
constexpr double LegendLeft = 458;

// Both lines are drawn for every entry, so a kind that needs just one sets the second to an empty
// string.
struct LegendEntry {
    int stone;
    const char* name;
    const char* lines[2];  // Windows-1252
};

constexpr LegendEntry legend[] = {
    {1, "Farbstein", {"In seiner Farbe ber\xFChrt,", "ist er weg."}},
    {5, "Schiebestein", {"In seiner Farbe schiebst", "du ihn ein Feld weiter."}},
    {11, "Farbwechsler", {"Gibt Knoddel seine Farbe.", ""}},
    {13, "Mauer", {"Hier prallt Knoddel ab.", ""}},
    {14, "Todesstein", {"Nicht ber\xFChren: er kostet", "ein Leben!"}},
};

void stoneLegend(cairo_t* cr, double left, double top) {
    // Cairo keeps the current path outside its saved state, so one left over from earlier drawing
    // would otherwise be stroked along with this rule.
    cairo_new_path(cr);
    cairo_move_to(cr, left - 8, top + 4);
    cairo_line_to(cr, left - 8, top + 286);
    setColour(cr, rgb(0xF4F8FF, 0.25));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawText(cr, "Die Steine", left + 4, top + 20, 17, rgb(0xFFD84A));
    // Five rows of 50 starting at top + 36 end at top + 286, exactly where the rule on the left
    // stops. A sixth entry would run past it, and past the lower edge of the menu's board, so the
    // spacing has to shrink if the legend grows.
    double y = top + 36;
    for (const LegendEntry& entry : legend) {
        cairo_save(cr);
        // Moving before scaling keeps left and y in picture pixels. The scale turns 35 units into
        // 32 pixels, which end at left + 36, 8 short of the text.
        cairo_translate(cr, left + 4, y);
        cairo_scale(cr, 32 / 35.0, 32 / 35.0);
        drawStone(cr, 0, 0, entry.stone);
        cairo_restore(cr);
        drawText(cr, entry.name, left + 44, y + 12, 14, rgb(0xFFFFFF));
        drawText(cr, entry.lines[0], left + 44, y + 27, 11, rgb(0xC8D6EE));
        drawText(cr, entry.lines[1], left + 44, y + 40, 11, rgb(0xC8D6EE));
        y += 50;
    }
}

Image menuPicture() {
    // The canvas takes its size from the game's table, but the scene below is laid out in fixed
    // coordinates for 800 x 600. If the table entry changes, these numbers must change with it.
    Canvas canvas(picture(PictureMenu).width, picture(PictureMenu).height);
    cairo_t* cr = canvas.cr();
    // Everything is painted from back to front: sky, sun and clouds, hills, far forest, snow, near
    // trees and figures, then the board with its text. Moving a step changes what covers what.
    skyGradient(cr, 800, 600, rgb(0x5AA4E0), rgb(0xE6F4FA));
    sunDisc(cr, 690, 90, 30, rgb(0xFFE27A));
    Random random(77);
    for (int i = 0; i < 4; ++i) drawCloud(cr, random.uniform(-40, 700), random.uniform(20, 160), random.uniform(110, 180), rgb(0xF6FAFD));
    hills(cr, 800, 300, 600, 40, 78, rgb(0x9AB8D0), rgb(0xC4D6E4), 290);
    forestRow(cr, -10, 810, 400, 56, 79, rgb(0x2F7A4A), 0.8, 15);
    // The snow's upper edge is a curve from 420 on the left to 410 on the right; the path closes
    // along the bottom corners so the fill reaches the picture's edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 600);
    cairo_line_to(cr, 0, 420);
    cairo_curve_to(cr, 250, 390, 550, 440, 800, 410);
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    linearGradient(cr, 0, 400, rgb(0xFAFCFF), 0, 600, rgb(0xD8E6F4));
    cairo_fill(cr);
    forestRow(cr, -10, 130, 560, 110, 80, rgb(0x2F7A4A), 0.9, 45);
    forestRow(cr, 670, 810, 560, 110, 81, rgb(0x2F7A4A), 0.9, 45);
    // The four balls playing in the snow, and Knoddel himself.
    for (int c = 0; c < 4; ++c) drawKnoddel(cr, 250 + c * 95, 520 - (c % 2) * 28, 20, stoneColour(c), c % 2 ? Look::Up : Look::Happy);
    drawKnoddel(cr, 734, 500, 44, stoneColour(0), Look::Happy);
    drawBird(cr, 120, 120, 40, 0.6, rgb(0xFFFFFF));
    drawBird(cr, 170, 150, 28, -0.3, rgb(0xFFFFFF));

    // The dark board for the buttons, the highscore list, the name entry and the
    // greeting card, which reaches down to y = 430.
    roundedRect(cr, 116, 136, 568, 316, 22);
    setColour(cr, rgb(0x0C1424, 0.55));
    cairo_fill(cr);
    // This board lies 4 pixels inside the dark one on every side, which leaves the
    // half-transparent one showing as a soft rim.
    roundedRect(cr, 120, 140, 560, 308, 18);
    linearGradient(cr, 0, 140, rgb(0x26365A), 0, 448, rgb(0x141E36));
    // Preserving the path lets the stroke below follow the same outline; a plain fill would clear
    // it and leave nothing to stroke.
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0xF4F8FF));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A star for each place of the highscore list in the margin left of its names, so a
    // table with empty entries still reads as five places; on the buttons' screen they
    // are only a row of rivets.
    const Colour stars[5] = {rgb(0xE8B830), rgb(0xB8C4D4), rgb(0xC8844A), rgb(0x6A7CA0), rgb(0x6A7CA0)};
    for (int rank = 0; rank < 5; ++rank) sparkle(cr, 135, 208 + 30 * rank, 7.5 - rank * 0.6, stars[rank], 5);
    stoneLegend(cr, LegendLeft, 150);
    titleLetters(cr, "Knoddel", 400, 112, 84);
    Image image = canvas.toImage(false);
    separateFromKey(image, false);
    return image;
}

// Frame 0 lit (gold, with a ball beside the word), frame 1 at rest (blue).
Image button(PictureId id, std::string_view label) {
    // The width is that of one frame, because the drawing below starts from 0 for each frame.
    const int width = picture(id).frameWidth, height = picture(id).height;
    return drawSheet(id, false, [&](cairo_t* cr, int frame) {
        // One row is held back at the bottom: the outline ends at h - 1.2 and its stroke reaches 1
        // further, so it stays clear of the last pixel row.
        const double w = width, h = height - 1;
        const bool lit = frame == 0;
        roundedRect(cr, 1.2, 1.2, w - 2.4, h - 2.4, h / 2 - 1);
        if (lit) linearGradient(cr, 0, 0, rgb(0xFFE878), 0, h, rgb(0xF2A21E));
        else linearGradient(cr, 0, 0, rgb(0x4A6496), 0, h, rgb(0x2A3C64));
        cairo_fill_preserve(cr);
        setColour(cr, lit ? rgb(0x7A3E0C) : rgb(0xDCE6F6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Gloss on the upper half.
        roundedRect(cr, 6, 3, w - 12, h * 0.38, h * 0.19);
        setColour(cr, rgb(0xFFFFFF, lit ? 0.35 : 0.18));
        cairo_fill(cr);
        const double size = 17;
        // The lit word moves 7 to the right to make up for the ball on its left.
        const double textX = w / 2 + (lit ? 7 : 0);
        drawText(cr, label, textX, h / 2 + size * 0.36, size, lit ? rgb(0x2A1A08) : rgb(0xFFFFFF), Align::Centre);
        if (lit) {
            // The ball hangs on the measured left edge of the word, so it fits labels of any
            // length. In a frame 120 wide, a word 40 wide is centred at 67 and starts at 47, which
            // puts the ball's centre at 36.
            const double left = textX - textWidth(cr, label, size) / 2;
            drawKnoddel(cr, left - 11, h / 2, 7.5, stoneColour(0), Look::Ahead);
        }
    }, rgb(0x1A2438));
}

Image greetingCard() {
    Canvas canvas(picture(PictureGreeting).width, picture(PictureGreeting).height);
    cairo_t* cr = canvas.cr();
    // A postcard leaning slightly, with a stamp and a winter picture.
    roundedRect(cr, 4, 4, 252, 212, 10);
    setColour(cr, rgb(0xFFFBF0));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x8A6A4A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The clip belongs to the saved state: it trims sky, hills and trees to the rounded window,
    // and the matching restore lifts it again. Without that restore the greeting below the window
    // would be cut away.
    cairo_save(cr);
    roundedRect(cr, 14, 14, 232, 118, 6);
    cairo_clip(cr);
    skyGradient(cr, 260, 140, rgb(0x4A8AD0), rgb(0xDCEEF8));
    aurora(cr, 260, 10, 80, 5);
    hills(cr, 260, 95, 140, 12, 6, rgb(0xE4EEF8), rgb(0xFFFFFF));
    forestRow(cr, 10, 90, 118, 34, 7, rgb(0x2F7A4A), 0.8, 14);
    forestRow(cr, 190, 250, 120, 34, 8, rgb(0x2F7A4A), 0.8, 14);
    drawKnoddel(cr, 140, 100, 26, stoneColour(0), Look::Happy);
    cairo_restore(cr);
    // cairo_clip used up the first path, so the window's outline is built again. It is stroked
    // after the restore, since the clip would cut off the outer half of the line.
    roundedRect(cr, 14, 14, 232, 118, 6);
    setColour(cr, rgb(0x8A6A4A));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The stars stand at x = 40, 85, 130, 175 and 220, alternating between y = 30 and 46.
    for (int i = 0; i < 5; ++i) sparkle(cr, 40 + i * 45, 30 + (i % 2) * 16, 5, rgb(0xFFE88A));
    // The literal is split before the e because a hex escape takes in every hex digit that follows
    // it; unsplit, the e would become part of the \xDF.
    drawText(cr, "Viele Gr\xFC\xDF" "e", 130, 160, 24, stoneColour(0), Align::Centre, rgb(0x5A1410), 2.5);
    drawText(cr, "aus dem Spielzeugland!", 130, 184, 15, rgb(0x2A3C64), Align::Centre);
    drawText(cr, "Euer Knoddel-Team", 130, 205, 13, rgb(0x6A5A4A), Align::Centre);
    Image image = canvas.toImage(true, rgb(0x8A6A4A));
    separateFromKey(image, false);
    return image;
}

// First maker: a fox of the fells, drawn from triangles, on white.
Image foxLogo() {
    Canvas canvas(picture(PictureFirstLogo).width, picture(PictureFirstLogo).height);
    cairo_t* cr = canvas.cr();
    // The white ground is given in plain numbers, so it has to cover the size the table sets for
    // this logo; a larger canvas would keep an unpainted margin.
    cairo_rectangle(cr, 0, 0, 388, 330);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    const double cx = 194, cy = 120;
    // A round window on a snowy fell, behind the fox's head.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 6, 96, 0, 2 * M_PI);
    cairo_clip(cr);
    skyGradient(cr, 388, 330, rgb(0xBFE0F6), rgb(0xF0F8FC));
    hills(cr, 388, 160, 215, 12, 9, rgb(0xD0E2F0), rgb(0xF4F8FC));
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 6, 96, 0, 2 * M_PI);
    setColour(cr, rgb(0x3A4A6A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_save(cr);
    // From here to the restore the triangles are measured from the middle of the head, so left and
    // right parts differ only in the sign of x.
    cairo_translate(cr, cx, cy);
    auto tri = [&](double x0, double y0, double x1, double y1, double x2, double y2, Colour c) {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_close_path(cr);
        setColour(cr, c);
        cairo_fill(cr);
    };
    const Colour orange = rgb(0xF07A22), deep = rgb(0xC85414), cream = rgb(0xFFF4E4), ink = rgb(0x2A2030);
    tri(-70, -30, -46, -88, -16, -42, deep);   // ears
    tri(70, -30, 46, -88, 16, -42, deep);
    tri(-58, -38, -46, -72, -28, -44, ink);
    tri(58, -38, 46, -72, 28, -44, ink);
    // The head follows the ears and covers their lower corners, so they seem to grow from behind
    // it.
    tri(-78, -36, 78, -36, 0, 70, orange);      // head
    // This lighter facet is only on the left. It shares the edge from (-78, -36) to (-30, 20) with
    // the cheek painted next, so the two meet without a gap.
    tri(-78, -36, 0, -36, -30, 20, lighter(orange, 0.15));
    tri(-78, -36, -30, 20, 0, 70, cream);      // cheeks
    tri(78, -36, 30, 20, 0, 70, cream);
    tri(-16, 48, 16, 48, 0, 72, ink);          // nose
    cairo_restore(cr);
    for (int side : {-1, 1}) {
        ellipsePath(cr, cx + side * 26, cy - 4, 7, 9);
        setColour(cr, ink);
        cairo_fill(cr);
        // The glint is shifted 2 to the left in both eyes, not mirrored with side, so the light
        // seems to fall from one direction.
        fillCircle(cr, cx + side * 26 - 2, cy - 7, 2.5, rgb(0xFFFFFF));
    }
    drawText(cr, "Fjellfuchs", 194, 262, 50, rgb(0xE0681A), Align::Centre);
    drawText(cr, "S P I E L W E R K", 194, 298, 22, rgb(0x3A4A6A), Align::Centre);
    Image image = canvas.toImage(false);
    separateFromKey(image, false);
    return image;
}

// Second maker: a cloudberry glowing on black.
Image berryLogo() {
    Canvas canvas(picture(PictureSecondLogo).width, picture(PictureSecondLogo).height);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 315, 229);
    setColour(cr, rgb(0x000000));
    cairo_fill(cr);
    const double cx = 157, cy = 78;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 80, 0, 2 * M_PI);
    // The glow fades to full transparency at radius 80, the radius of the circle it fills, so no
    // edge shows against the black.
    radialGradient(cr, cx, cy, 10, rgb(0xFF9A30, 0.35), 80, rgb(0xFF9A30, 0));
    cairo_fill(cr);
    // Leaves.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // The origin moves to the leaf's own middle before the turn, so the leaf tilts in place.
        // The sign of side makes the outer end of each leaf droop.
        cairo_translate(cr, cx + side * 34, cy - 34);
        cairo_rotate(cr, side * 0.6);
        ellipsePath(cr, 0, 0, 26, 12);
        setColour(cr, rgb(0x4AA04A));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x2A6A2A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Drupelets.
    const double cells[][2] = {{0, -22}, {-16, -12}, {16, -12}, {-22, 6}, {0, 0}, {22, 6}, {-12, 22}, {12, 22}, {0, 38}};
    // The circles have radius 13 and stand closer than 26 to their neighbours, so later ones
    // overlap earlier ones; the order in the table decides which lie in front.
    for (const auto& c : cells) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + c[0], cy + c[1], 13, 0, 2 * M_PI);
        // The bright spot sits 4 left and 5 above each circle's centre, which makes the flat discs
        // look round and lit from the upper left.
        radialGradient(cr, cx + c[0] - 4, cy + c[1] - 5, 1, rgb(0xFFE08A), 13, rgb(0xF08A1E));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xA0500E));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    drawText(cr, "Moltebeere", 157, 176, 40, rgb(0xFFB040), Align::Centre);
    drawText(cr, "S T U D I O", 157, 208, 18, rgb(0xE8E0D0), Align::Centre);
    Image image = canvas.toImage(false, rgb(0x000000));
    separateFromKey(image, false);
    return image;
}

}  // namespace

// For a button the id appears twice: the one in the entry decides which file the picture belongs
// to, the one passed to the call decides its measurements. Both must name the same table entry. A
// picture left out here is reported by mismatchesWithTable as drawn 0 times, unless another group
// draws its file.
void addMenuPictures(PictureList& list) {
    list.push_back({PictureMenu, menuPicture()});
    list.push_back({PictureButtonStart, button(PictureButtonStart, "Start")});
    list.push_back({PictureButtonIntro, button(PictureButtonIntro, "Intro")});
    list.push_back({PictureButtonList, button(PictureButtonList, "Highscore")});
    list.push_back({PictureButtonGreeting, button(PictureButtonGreeting, "Gru\xDF")});
    list.push_back({PictureGreeting, greetingCard()});
    list.push_back({PictureFirstLogo, foxLogo()});
    list.push_back({PictureSecondLogo, berryLogo()});
}

}  // namespace assets
