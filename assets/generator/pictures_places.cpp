// SPDX-License-Identifier: GPL-3.0-or-later
// The fourteen level pictures: scenes of the places the levels are named after.
// They are drawn bright, then hazed a little, so the stones in front stand out.
#include <algorithm>
#include <cmath>

#include "figures.h"
#include "pictures.h"
#include "scenery.h"

namespace assets {
namespace {

// Scene functions paint from back to front on a canvas of W by H, so a later shape covers an
// earlier one and moving a call changes what is hidden. Outlines use fixed coordinates, while
// scattered detail comes from generators with fixed seeds, so a scene keeps its layout from run to
// run. Each scene ends in finish, which turns the canvas into a hazed image, and addPlacePictures
// files the results in level order. The size equals the hole the play screen leaves for the
// picture: 595 - 35 = 560 wide and 560 - 35 = 525 high.
constexpr double W = 560, H = 525;

// Palette that lets one scene function serve two levels. The constants below fill it by position,
// so a new or moved field means reordering their initialisers as well.
struct Season {
    Colour skyTop, skyLow, farHill, hill, grass, needles;
    // Serves as a switch and as an amount: rapidsMill tests it against 0 to choose winter details,
    // and both seasonal scenes pass the value on to forestRow.
    double snow;
};
const Season Summer{rgb(0x6FB6E8), rgb(0xD4ECF8), rgb(0x8AB4C8), rgb(0x7AB060), rgb(0x8CC46A), rgb(0x2F7A4A), 0};
const Season Autumn{rgb(0x78A8D8), rgb(0xF2E2C4), rgb(0xA8A4B8), rgb(0xC8943A), rgb(0xD6A446), rgb(0x3A6A40), 0};
const Season Winter{rgb(0x7FA8D8), rgb(0xF0E0D8), rgb(0xB8CCE0), rgb(0xDCE8F4), rgb(0xF2F7FC), rgb(0x2E6A50), 1};

// The key separation has to come after the haze. calmDown still shifts the colours, so a pixel
// checked before it could end up with a different value from the one that was checked.
Image finish(Canvas& canvas, Colour haze = rgb(0xF2F5F7), double amount = 0.3, double saturation = 0.78) {
    Image image = canvas.toImage(false);
    calmDown(image, haze, amount, saturation);
    separateFromKey(image, false);
    return image;
}

// The generator is local and starts from the seed, so the clouds use up no random values of the
// calling scene. The left limit of -40 lets a cloud be cut by the picture edge.
void clouds(cairo_t* cr, unsigned seed, int count, double top, double bottom) {
    Random random(seed);
    for (int i = 0; i < count; ++i)
        drawCloud(cr, random.uniform(-40, W - 60), random.uniform(top, bottom), random.uniform(70, 140), rgb(0xF4F8FC));
}

// Fills from a gently waving edge near y down to the bottom of the canvas. The curve stays within
// its control points, so it cannot rise above y - 12, which is where the gradient starts. For y =
// 270 the shading runs from 258 to 525.
void ground(cairo_t* cr, double y, Colour c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    cairo_line_to(cr, 0, y);
    cairo_curve_to(cr, W * 0.3, y - 12, W * 0.6, y + 14, W, y - 4);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    linearGradient(cr, 0, y - 12, lighter(c, 0.1), 0, H, darker(c, 0.12));
    cairo_fill(cr);
}

// Äkäsmylly: the mill by the rapids, in summer or in winter.
Image rapidsMill(const Season& s, unsigned seed) {
    // Each random detail gets its own offset from the seed, from seed to seed + 8. Changing the
    // number of rocks therefore leaves the trees and the snow as they were. The two calls use 100
    // and 700, so their ranges do not meet.
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, s.skyTop, s.skyLow);
    if (s.snow > 0) sunDisc(cr, 120, 150, 22, rgb(0xFFC88A));
    else sunDisc(cr, 440, 90, 26, rgb(0xFFE27A));
    clouds(cr, seed, 3, 40, 140);
    hills(cr, W, 210, H, 34, seed + 1, s.farHill, lighter(s.farHill, 0.2), s.snow > 0 ? 215 : 190);
    // The row runs 10 units past both sides so that no gap shows at the edges. It is painted
    // before the ground, whose wavy edge then covers the feet of the trees where it rises higher.
    forestRow(cr, -10, W + 10, 268, 44, seed + 2, s.needles, s.snow);
    ground(cr, 270, s.grass);
    // The river comes down from the left and foams over the rocks.
    cairo_new_path(cr);
    // One closed outline: down along the upper bank to the bottom edge, then back up along the
    // lower bank. The river is 35 units high at the left edge (300 to 335) and 130 wide at the
    // bottom (250 to 380), which brings it toward the viewer.
    cairo_move_to(cr, 0, 300);
    cairo_curve_to(cr, 160, 290, 240, 330, 300, 380);
    cairo_curve_to(cr, 340, 420, 360, 470, 380, H);
    cairo_line_to(cr, 250, H);
    cairo_curve_to(cr, 230, 460, 190, 400, 120, 360);
    cairo_curve_to(cr, 80, 340, 30, 335, 0, 335);
    cairo_close_path(cr);
    const Colour river = s.snow > 0 ? rgb(0xA8C8E0) : rgb(0x4A90C8);
    linearGradient(cr, 0, 290, lighter(river, 0.2), 0, H, river);
    cairo_fill(cr);
    // Winter replaces the foam with pale streaks on the ice. Each step goes 35 right and 22 down
    // to follow the river: the first streak starts at (60, 320), the eighth at (305, 474).
    if (s.snow > 0) {
        setColour(cr, rgb(0xFFFFFF, 0.6));
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 8; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, 60 + i * 35, 320 + i * 22);
            cairo_line_to(cr, 100 + i * 35, 326 + i * 22);
            cairo_stroke(cr);
        }
    } else {
        // The two patches of foam join at y = 440, the second set further right because the river
        // bends that way.
        foam(cr, 150, 345, 330, 440, seed + 3);
        foam(cr, 250, 440, 370, 520, seed + 4);
    }
    // Rocks come after the foam or ice streaks so that they lie on top. A rock uses four random
    // values, so an additional draw in the loop would shift the rocks that follow.
    Random random(seed + 5);
    for (int i = 0; i < 7; ++i) {
        ellipsePath(cr, random.uniform(140, 360), random.uniform(350, 500), random.uniform(8, 14), random.uniform(5, 8));
        setColour(cr, s.snow > 0 ? rgb(0xF4F8FC) : rgb(0x8A8A90));
        cairo_fill(cr);
    }
    waterMill(cr, 400, 350, 1.1, s.snow > 0 ? rgb(0xB04A36) : rgb(0xC0503A), s.snow > 0 ? rgb(0xF4F8FC) : rgb(0x5A4A44));
    // Near trees at both sides, painted over the mill and the river to frame the scene. Their
    // ranges pass the picture edges at 560 and 0.
    forestRow(cr, 470, 580, 420, 70, seed + 6, s.needles, s.snow, 30);
    forestRow(cr, -10, 110, 460, 80, seed + 7, s.needles, s.snow, 34);
    // Must stay the last drawing call, so that the flakes fall in front of the whole scene.
    if (s.snow > 0) snowfall(cr, W, H, seed + 8, 140);
    return finish(canvas);
}

// Hitonhauka: a deep gorge with a stream, in summer or in autumn.
Image gorge(const Season& s, unsigned seed) {
    // Summer and autumn share this geometry entirely. The difference lies in the palette, where
    // the grass colour also serves as the leaf colour of the birches, and in the seed.
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, s.skyTop, s.skyLow);
    clouds(cr, seed, 2, 30, 90);
    hills(cr, W, 150, H, 20, seed + 1, s.farHill, lighter(s.farHill, 0.25));
    const Colour rock = rgb(0x9A8A7A), rockDark = rgb(0x6A5E54);
    // Both walls come from the same code, mirrored about the middle at x = 280 by side. The upper
    // corners are at 280 - 170 = 110 and 280 + 170 = 450, the feet at 230 and 330, so the gap
    // narrows from 340 to 100.
    for (int side : {-1, 1}) {
        const double edge = side < 0 ? 0 : W;
        cairo_new_path(cr);
        cairo_move_to(cr, edge, 120);
        cairo_line_to(cr, W / 2 + side * 170, 150);
        cairo_curve_to(cr, W / 2 + side * 120, 250, W / 2 + side * 90, 350, W / 2 + side * 50, H);
        cairo_line_to(cr, edge, H);
        cairo_close_path(cr);
        // The colours swap with the side: the left wall darkens toward the gap and the right wall
        // brightens toward it, as if the light came from the left.
        linearGradient(cr, edge, 0, side < 0 ? rock : rockDark, W / 2, 0, side < 0 ? rockDark : rock);
        cairo_fill(cr);
        // Ledges.
        setColour(cr, darker(rock, 0.35));
        cairo_set_line_width(cr, 2);
        // The two walls take different seeds. With the same one, both would get the same run of
        // offsets and the ledges would look like reflections.
        Random random(seed + (side < 0 ? 11 : 12));
        for (int i = 0; i < 9; ++i) {
            const double y = 170 + i * 38 + random.uniform(-8, 8);
            // The ledges follow the slanting lip of the wall: the distance from the middle shrinks
            // from 160 at i = 0 to 160 - 8 * 12 = 64 at i = 8. The random part of up to 10 keeps
            // them from lining up.
            const double x = W / 2 + side * (160 - i * 12) + random.uniform(-10, 10);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            // Multiplying by side sends the ledge outward, into the rock and away from the gap.
            cairo_line_to(cr, x + side * random.uniform(40, 110), y + random.uniform(-6, 10));
            cairo_stroke(cr);
        }
        // Trees on the rim, from -10 to 130 on the left and from 430 to 570 on the right. They
        // reach 20 units past the wall corners and so lean over the gap.
        forestRow(cr, side < 0 ? -10 : W / 2 + 150, side < 0 ? W / 2 - 150 : W + 10, 132, 46, seed + 13 + side, s.needles, s.snow, 18);
        // Birches in the season's colour clinging to the walls.
        for (int i = 0; i < 3; ++i)
            drawBirch(cr, W / 2 + side * (150 - i * 35), 210 + i * 85, 50, s.grass);
    }
    // The stream deep down.
    cairo_new_path(cr);
    // The stream widens from 28 units at y = 300 to 100 at the bottom. Its lower corners at W / 2
    // - 50 and W / 2 + 50 are the feet of the walls, so a change to one needs the same change to
    // the other.
    cairo_move_to(cr, W / 2 - 14, 300);
    cairo_curve_to(cr, W / 2 - 30, 400, W / 2 - 60, 460, W / 2 - 50, H);
    cairo_line_to(cr, W / 2 + 50, H);
    cairo_curve_to(cr, W / 2 + 40, 460, W / 2 + 20, 400, W / 2 + 14, 300);
    cairo_close_path(cr);
    linearGradient(cr, 0, 300, rgb(0x8AC4E0), 0, H, rgb(0x3A7AB0));
    cairo_fill(cr);
    foam(cr, W / 2 - 40, 360, W / 2 + 40, 520, seed + 20);
    return finish(canvas);
}

// Unlike the mill and the gorge, this scene takes no parameters: it reads the Summer palette
// directly and has its seeds written in. The churchyard hill is painted after the lake and the far
// trees, so it forms the near shore.
Image lakeChurch() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, Summer.skyTop, Summer.skyLow);
    clouds(cr, 3, 4, 30, 150);
    hills(cr, W, 230, H, 26, 301, Summer.farHill, lighter(Summer.farHill, 0.2));
    water(cr, 0, 250, W, 320, rgb(0x8CC0E0), rgb(0x5A98C8), 302);
    forestRow(cr, -10, W + 10, 262, 30, 303, Summer.needles, 0, 12);
    // The churchyard hill.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    cairo_line_to(cr, 0, 360);
    cairo_curve_to(cr, 120, 300, 330, 290, W, 350);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    linearGradient(cr, 0, 300, rgb(0x9CD070), 0, H, rgb(0x6AA24E));
    cairo_fill(cr);
    church(cr, 250, 330, 1.25, rgb(0xC8563C), rgb(0x4A4448));
    // A white picket fence and birches.
    setColour(cr, rgb(0xFAFAF4));
    // Gives 42 posts, from x = 60 to x = 511. The sine moves their tops between about 368 and 376,
    // so the fence follows the rise of the ground a little.
    for (double x = 60; x < 520; x += 11) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 372 + std::sin(x * 0.01) * 4, 4, 22);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // The rail is straight while the posts wave. It still crosses them all, because at 380 to 383
    // it lies below the lowest top (376) and above the highest foot (390). It uses the white set
    // before the loop.
    cairo_rectangle(cr, 55, 380, 470, 3);
    cairo_fill(cr);
    drawBirch(cr, 70, 380, 120, rgb(0x7CBC50));
    drawBirch(cr, 500, 390, 140, rgb(0x88C45A));
    drawBirch(cr, 150, 480, 110, rgb(0x7CBC50));
    return finish(canvas);
}

// x is the centre line and baseY the ground; the whole mill is placed relative to them. The layers
// go tower, cap, door, window, sails and hub, so the sails pass in front of the building.
void windmill(cairo_t* cr, double x, double baseY) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 40, baseY);
    cairo_line_to(cr, x - 26, baseY - 150);
    cairo_line_to(cr, x + 26, baseY - 150);
    cairo_line_to(cr, x + 40, baseY);
    cairo_close_path(cr);
    linearGradient(cr, x - 40, 0, rgb(0xD6C2A0), x + 40, 0, rgb(0xA8906C));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The cap is 68 wide on a tower top of 52, which leaves an overhang of 8 on each side.
    cairo_move_to(cr, x - 34, baseY - 150);
    cairo_curve_to(cr, x - 30, baseY - 195, x + 30, baseY - 195, x + 34, baseY - 150);
    cairo_close_path(cr);
    setColour(cr, rgb(0x5A4A44));
    cairo_fill(cr);
    setColour(cr, rgb(0x5A3E2A));
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 10, baseY - 34, 20, 34);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 7, baseY - 110, 14, 16);
    setColour(cr, rgb(0xFFE38A));
    cairo_fill(cr);
    // The sails reach about 126 units from the hub, which sits 160 above the ground, so they clear
    // the ground by about 34 at whatever angle they stand.
    const double hubY = baseY - 160;
    for (int i = 0; i < 4; ++i) {
        // Save and restore belong inside the loop: cairo adds each translation and rotation to the
        // current one, so without the restore the second arm would start from the first arm's
        // turned axes.
        cairo_save(cr);
        cairo_translate(cr, x, hubY);
        // Quarter turns with a tilt of 0.35 radians, about 20 degrees, so that the sails do not
        // stand as an upright cross.
        cairo_rotate(cr, 0.35 + i * M_PI / 2);
        cairo_new_path(cr);
        cairo_rectangle(cr, 8, -3, 118, 6);
        setColour(cr, rgb(0x6A4A30));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 30, 3, 94, 20);
        setColour(cr, rgb(0xF4EEE0));
        // Keeps the path alive, so that the stroke below can outline the same rectangle.
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x8A6A4A));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Painted last and with radius 8, because the arms begin 8 units from the centre; the disc
    // closes the hole between them.
    fillCircle(cr, x, hubY, 8, rgb(0x4A3020));
}

// A kota: the round Lapp hut of poles and turf, with smoke from its top.
void kota(cairo_t* cr, double x, double baseY, double size) {
    // Height, width and door scale with size: at size 70 the hut is 70 high and 84 wide. The
    // sideways spread of the poles and the steps and radii of the smoke are fixed units and do not
    // grow with it.
    cairo_new_path(cr);
    cairo_move_to(cr, x - size * 0.6, baseY);
    cairo_curve_to(cr, x - size * 0.5, baseY - size * 0.6, x - size * 0.12, baseY - size * 0.95, x, baseY - size);
    cairo_curve_to(cr, x + size * 0.12, baseY - size * 0.95, x + size * 0.5, baseY - size * 0.6, x + size * 0.6, baseY);
    cairo_close_path(cr);
    linearGradient(cr, x - size * 0.6, 0, rgb(0x9A7A5A), x + size * 0.6, 0, rgb(0x6A5038));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x - size * 0.14, baseY);
    cairo_line_to(cr, x, baseY - size * 0.42);
    cairo_line_to(cr, x + size * 0.14, baseY);
    cairo_close_path(cr);
    setColour(cr, rgb(0x3A2A1E));
    cairo_fill(cr);
    setColour(cr, rgb(0x4A3424));
    cairo_set_line_width(cr, 2);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + side * 3, baseY - size * 0.98);
        cairo_line_to(cr, x + side * 10, baseY - size * 1.15);
        cairo_stroke(cr);
    }
    // Each puff moves 7 right and 12 up and is 2 larger than the last, with radii 5, 7 and 9, so
    // the smoke drifts and spreads.
    for (int i = 0; i < 3; ++i) fillCircle(cr, x + 6 + i * 7, baseY - size * 1.2 - i * 12, 5 + i * 2, rgb(0xE8ECF0, 0.7));
}

Image fieldMill() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, rgb(0x68B0E4), rgb(0xE4F2F8));
    sunDisc(cr, 90, 80, 24, rgb(0xFFE27A));
    clouds(cr, 41, 4, 40, 170);
    hills(cr, W, 280, H, 24, 402, Summer.farHill, lighter(Summer.farHill, 0.2));
    forestRow(cr, -10, W + 10, 300, 36, 403, Summer.needles, 0, 13);
    hills(cr, W, 330, H, 12, 404, rgb(0xB4D47A), rgb(0x9AC060));
    // Fields in stripes.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        // Starts and ends 20 units outside the picture, which keeps the blunt ends of the strokes
        // out of sight.
        cairo_move_to(cr, -20, 370 + i * 34);
        // Stripes lie 34 apart on the left and 36 on the right, so they fan out slightly. With a
        // line width of 18, about half of the hill behind stays visible between them.
        cairo_curve_to(cr, 200, 360 + i * 36, 380, 380 + i * 34, W + 20, 365 + i * 36);
        setColour(cr, i % 2 ? rgb(0xE8CC6A, 0.7) : rgb(0x8CBC58, 0.7));
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
    }
    windmill(cr, 360, 380);
    drawHouse(cr, 120, 370, 70, 60, rgb(0xC0503A), rgb(0x4A4448));
    drawBirch(cr, 60, 380, 110, rgb(0x7CBC50));
    drawBirch(cr, 500, 460, 120, rgb(0x88C45A));
    return finish(canvas);
}

Image fells() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, rgb(0x70A8DC), rgb(0xE8F0F4));
    clouds(cr, 61, 3, 30, 120);
    hills(cr, W, 170, H, 50, 601, rgb(0x9AAFC4), rgb(0xB8C8D6), 150);
    hills(cr, W, 250, H, 40, 602, rgb(0x9AA888), rgb(0x8CA070), 225);
    hills(cr, W, 340, H, 26, 603, rgb(0xA8B870), rgb(0x7CA050));
    // Birches and boulders share this generator. Another birch would therefore also move the
    // boulders drawn later.
    Random random(604);
    for (int i = 0; i < 14; ++i)
        drawBirch(cr, random.uniform(0, W), random.uniform(350, 500), random.uniform(40, 80), rgb(0x9CC05A));
    // Painted after the hills, so the sun would lie on top of a ridge that reached it; it has to
    // stay up in the open sky.
    sunDisc(cr, 470, 80, 22, rgb(0xFFE27A));
    kota(cr, 430, 370, 70);
    for (int i = 0; i < 6; ++i) {
        ellipsePath(cr, random.uniform(20, 540), random.uniform(380, 510), random.uniform(10, 20), random.uniform(5, 9));
        setColour(cr, rgb(0x9A9A96));
        cairo_fill(cr);
    }
    // The herd comes last so that no scattered birch or boulder can cover an animal.
    reindeer(cr, 180, 420, 1.4, rgb(0x7A5A40));
    reindeer(cr, 300, 440, 1.2, rgb(0x8A6A4A));
    reindeer(cr, 390, 405, 1.0, rgb(0x6A4C36));
    return finish(canvas);
}

Image riverVillage() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, rgb(0x78B4E0), rgb(0xEAF2F4));
    clouds(cr, 81, 3, 40, 140);
    hills(cr, W, 190, H, 30, 801, rgb(0x90AEC0), lighter(rgb(0x90AEC0), 0.2), 180);
    forestRow(cr, -10, W + 10, 240, 40, 802, Summer.needles, 0, 12);
    ground(cr, 245, rgb(0x98C46C));
    water(cr, 0, 320, W, 400, rgb(0x7AB4DC), rgb(0x4A8CC4), 803);
    // Houses on both banks.
    const Colour walls[] = {rgb(0xC0503A), rgb(0xE8C24A), rgb(0xF2EEE4), rgb(0x4A86B8), rgb(0xC0503A)};
    // walls is indexed directly by i, so a sixth house would need a sixth colour, or the
    // wrap-around by i % 5 that the town scenes use.
    for (int i = 0; i < 5; ++i) drawHouse(cr, 30 + i * 105, 310, 58, 52, walls[i], rgb(0x4A4448));
    cairo_new_path(cr);
    // The near bank begins at y = 400, exactly where the water ends. Move both together, or a
    // strip of the ground behind shows.
    cairo_rectangle(cr, 0, 400, W, H - 400);
    linearGradient(cr, 0, 400, rgb(0x9CCC6E), 0, H, rgb(0x74A852));
    cairo_fill(cr);
    drawHouse(cr, 380, 470, 90, 70, rgb(0xE8C24A), rgb(0x5A4A44));
    church(cr, 150, 470, 0.75, rgb(0xF2EEE4), rgb(0x4A4448));
    // A boat.
    cairo_new_path(cr);
    cairo_move_to(cr, 250, 360);
    cairo_line_to(cr, 320, 360);
    cairo_line_to(cr, 308, 372);
    cairo_line_to(cr, 262, 372);
    cairo_close_path(cr);
    setColour(cr, rgb(0x8A5A34));
    cairo_fill(cr);
    drawBirch(cr, 520, 470, 100, rgb(0x88C45A));
    return finish(canvas);
}

Image northCape() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    // The sky gradient ends at 330 and the sea starts at 320, so they overlap and leave no gap.
    // The sun, centred at 300 with radius 26, reaches down to 326, and the sea drawn after it cuts
    // off the lowest 6 units at the horizon.
    skyGradient(cr, W, 330, rgb(0x6A8CC8), rgb(0xF8C890));
    sunDisc(cr, 390, 300, 26, rgb(0xFFB25A));
    water(cr, 0, 320, W, H, rgb(0xE8B890), rgb(0x3A6A9A), 901);
    // A golden path of the sun on the sea.
    for (int i = 0; i < 14; ++i) {
        cairo_new_path(cr);
        // The bars stay centred on 390, the sun's x: the first runs from 380 to 400, the last from
        // 341 to 439. If the sun moves, this number has to follow.
        cairo_rectangle(cr, 390 - 10 - i * 3, 330 + i * 14, 20 + i * 6, 3);
        setColour(cr, rgb(0xFFD890, 0.6));
        cairo_fill(cr);
    }
    // The cliff: a high plateau falling steeply into the sea.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 140);
    cairo_line_to(cr, 200, 150);
    cairo_curve_to(cr, 240, 152, 256, 180, 262, 240);
    cairo_curve_to(cr, 270, 320, 300, 400, 330, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    // The rock glows warm where the low sun meets it.
    linearGradient(cr, 0, 150, rgb(0x8A7C7E), 300, H, rgb(0x5A5264));
    cairo_fill(cr);
    cairo_new_path(cr);
    // Follows the same two curves as the cliff edge above, then returns along a line further
    // inside. Both outlines must be edited together, or the glow parts from the edge or spills
    // onto the sea.
    cairo_move_to(cr, 200, 150);
    cairo_curve_to(cr, 240, 152, 256, 180, 262, 240);
    cairo_curve_to(cr, 270, 320, 300, 400, 330, H);
    cairo_line_to(cr, 290, H);
    cairo_curve_to(cr, 262, 400, 236, 320, 226, 240);
    cairo_curve_to(cr, 220, 190, 214, 160, 200, 150);
    cairo_close_path(cr);
    setColour(cr, rgb(0xE8A070, 0.45));
    cairo_fill(cr);
    // Tufts of green on the ledges.
    Random tufts(902);
    for (int i = 0; i < 9; ++i) {
        // The ranges keep the tufts on the rock: the furthest right one can reach is 200 + 26 =
        // 226, and from y = 200 down the cliff edge lies beyond that.
        ellipsePath(cr, tufts.uniform(20, 200), tufts.uniform(200, 500), tufts.uniform(12, 26), tufts.uniform(4, 7));
        setColour(cr, rgb(0x7A9458, 0.8));
        cairo_fill(cr);
    }
    setColour(cr, rgb(0x3E3846, 0.5));
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 10; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 230 + i * 7, 180 + i * 32);
        cairo_line_to(cr, 140 + i * 9, 200 + i * 30);
        cairo_stroke(cr);
    }
    // Green top and the globe on it.
    cairo_new_path(cr);
    // Begins 2 units above the cliff's upper edge (138 against 140 on the left), so no line of
    // bare rock shows over the grass.
    cairo_move_to(cr, 0, 138);
    cairo_line_to(cr, 205, 148);
    cairo_curve_to(cr, 230, 150, 240, 158, 244, 168);
    cairo_line_to(cr, 0, 160);
    cairo_close_path(cr);
    setColour(cr, rgb(0x8AA05A));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 150, 120, 4, 26);
    setColour(cr, rgb(0x4A4A52));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The ball ends at 104 + 18 = 122 and the post starts at 120, so they touch. The narrow
    // ellipse and the line below use the same colour and line width to add a meridian and the
    // equator.
    cairo_arc(cr, 152, 104, 18, 0, 2 * M_PI);
    setColour(cr, rgb(0x4A4A52));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipsePath(cr, 152, 104, 8, 18);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 134, 104);
    cairo_line_to(cr, 170, 104);
    cairo_stroke(cr);
    // Gulls.
    drawBird(cr, 420, 150, 26, 0.5, rgb(0xFFFFFF));
    drawBird(cr, 470, 190, 20, -0.4, rgb(0xFFFFFF));
    // Sets its own haze, warmer in tone than the default, to suit the low sun.
    return finish(canvas, rgb(0xF4EEE8), 0.25, 0.8);
}

Image riverTown() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, Winter.skyTop, rgb(0xF4E4DC));
    sunDisc(cr, 460, 190, 18, rgb(0xFFC090));
    hills(cr, W, 200, H, 22, 1001, rgb(0xB4C8DC), rgb(0xDCE8F4), 200);
    forestRow(cr, -10, W + 10, 250, 36, 1002, Winter.needles, 1, 12);
    // Houses and blocks of the town.
    Random random(1003);
    const Colour walls[] = {rgb(0xE8C24A), rgb(0xC0503A), rgb(0xF2EEE4), rgb(0x5A8EC0), rgb(0xD8A070)};
    // Nine houses share five colours through i % 5. Neighbours still differ, because the fifth and
    // the first colour are different.
    for (int i = 0; i < 9; ++i) {
        const double x = 10 + i * 62, h = random.uniform(50, 90);
        drawHouse(cr, x, 300, 50, h, walls[i % 5], rgb(0xF4F8FC));
    }
    // A tall block with many windows.
    cairo_new_path(cr);
    cairo_rectangle(cr, 200, 180, 56, 120);
    setColour(cr, rgb(0xE4E0D8));
    cairo_fill(cr);
    setColour(cr, rgb(0xFFE38A));
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column) {
            // The 18 windows stay within the block: columns end at 240 + 9 = 249 of 256, rows at
            // 280 + 10 = 290 of 300.
            cairo_new_path(cr);
            cairo_rectangle(cr, 208 + column * 16, 190 + row * 18, 9, 10);
            cairo_fill(cr);
        }
    // The frozen river and the bridge with its tall pylon.
    water(cr, 0, 300, W, 400, rgb(0xC8DCEC), rgb(0x9CBCD8), 1004);
    setColour(cr, rgb(0x4A5060));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 330, W, 8);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 300, 210, 10, 130);
    cairo_fill(cr);
    fillCircle(cr, 305, 206, 6, rgb(0xFFD86A));
    // The lamp on the pylon was painted in yellow, so the dark colour is set again for the cables.
    setColour(cr, rgb(0x4A5060));
    cairo_set_line_width(cr, 1.4);
    // Starts at 1, as 0 would only draw a line down inside the pylon. At i = 6 the cables end at
    // 53 and 557, near the picture edges, and their ends at y = 332 are within the deck, which
    // spans 330 to 338.
    for (int i = 1; i <= 6; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 305, 216);
        cairo_line_to(cr, 305 - i * 42, 332);
        cairo_move_to(cr, 305, 216);
        cairo_line_to(cr, 305 + i * 42, 332);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 400, W, H - 400);
    linearGradient(cr, 0, 400, rgb(0xF6FAFE), 0, H, rgb(0xDCE6F2));
    cairo_fill(cr);
    forestRow(cr, 380, 580, 500, 80, 1005, Winter.needles, 1, 40);
    drawHouse(cr, 60, 480, 100, 80, rgb(0xC0503A), rgb(0xF4F8FC));
    snowfall(cr, W, H, 1006, 90);
    return finish(canvas);
}

Image auroraForest() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, rgb(0x0E1838), rgb(0x2A4878));
    stars(cr, W, 330, 1101, 70);
    // The aurora goes over the stars but under the hills, so its lower end can disappear behind
    // them.
    aurora(cr, W, 40, 260, 1102);
    hills(cr, W, 330, H, 20, 1103, rgb(0x5A6E98), rgb(0x6E84AC));
    forestRow(cr, -10, W + 10, 380, 60, 1104, rgb(0x1E4A48), 0.7, 14);
    cairo_new_path(cr);
    // The snow starts at 378, 2 units above the 380 passed to the row of trees, and so covers
    // their feet.
    cairo_rectangle(cr, 0, 378, W, H - 378);
    linearGradient(cr, 0, 378, rgb(0xB8CCEA), 0, H, rgb(0x8CA4CC));
    cairo_fill(cr);
    forestRow(cr, -10, 140, 500, 110, 1105, rgb(0x1E4A48), 0.7, 40);
    forestRow(cr, 430, 580, 510, 110, 1106, rgb(0x1E4A48), 0.7, 40);
    // A little hut with a warm window.
    drawHouse(cr, 250, 450, 80, 64, rgb(0x8A4A34), rgb(0xE8F0FA));
    // Uses a dark blue haze, since the nearly white default would turn the night sky grey.
    return finish(canvas, rgb(0x3A4A6A), 0.22, 0.85);
}

// Two levels share the sky, hills and lake; islands selects what stands in the water and moves the
// sun to the other side. The seed varies the random detail.
Image lakeland(unsigned seed, bool islands) {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, rgb(0x6CB0E4), rgb(0xE0F0F6));
    sunDisc(cr, islands ? 100 : 470, 90, 22, rgb(0xFFE27A));
    clouds(cr, seed, 4, 30, 150);
    hills(cr, W, 200, H, 26, seed + 1, rgb(0x94B0C4), rgb(0xACC4D4), islands ? 190 : -1);
    water(cr, 0, 215, W, H, rgb(0x9CCCE8), rgb(0x3E86C0), seed + 2);
    Random random(seed + 3);
    if (islands) {
        // Inari: a wide lake with rocky islands carrying a few pines.
        const double isles[][3] = {{90, 300, 60}, {300, 260, 40}, {440, 340, 80}, {200, 420, 50}, {480, 460, 36}};
        for (const auto& isle : isles) {
            // The third number of an isle is its half width. The first gives a rock of 60 by 13.2
            // and a grass patch of 51 by 9.6 set 3 higher, which leaves a rim of rock of about 6.6
            // at the front.
            ellipsePath(cr, isle[0], isle[1], isle[2], isle[2] * 0.22);
            setColour(cr, rgb(0x8A8A86));
            cairo_fill(cr);
            ellipsePath(cr, isle[0], isle[1] - 3, isle[2] * 0.85, isle[2] * 0.16);
            setColour(cr, rgb(0x7AA858));
            cairo_fill(cr);
            for (int t = 0; t < 3; ++t)
                drawPine(cr, isle[0] + random.uniform(-isle[2] * 0.5, isle[2] * 0.5), isle[1] - 2, isle[2] * 0.9, Summer.needles, 0);
        }
        church(cr, 300, 256, 0.32, rgb(0xC8563C), rgb(0x4A4448));  // a little church on its island
    } else {
        // Muurane: ridges of forest between the lakes.
        for (int ridge = 0; ridge < 3; ++ridge) {
            // Ridges lie at 250, 345 and 440. Even ones enter from the left (-20 to 380), the odd
            // one from the right (180 to 580), so open water remains on alternate sides. The size
            // passed for the trees grows from 40 to 68 toward the viewer.
            const double y = 250 + ridge * 95;
            cairo_new_path(cr);
            const double x0 = ridge % 2 ? 180 : -20, x1 = ridge % 2 ? W + 20 : 380;
            cairo_move_to(cr, x0, y + 22);
            cairo_curve_to(cr, x0 + 40, y - 6, x1 - 40, y - 6, x1, y + 22);
            cairo_close_path(cr);
            setColour(cr, rgb(0x78A85A));
            cairo_fill(cr);
            forestRow(cr, x0 + 20, x1 - 20, y + 16, 40 + ridge * 14, seed + 10 + ridge, Summer.needles, 0, 12 + ridge * 4);
        }
        drawHouse(cr, 420, 268, 44, 40, rgb(0xC0503A), rgb(0x4A4448));
        // A sauna by the water with its jetty, and a rowing boat.
        drawHouse(cr, 60, 460, 50, 40, rgb(0x8A5A3A), rgb(0x4A4448));
        cairo_new_path(cr);
        cairo_rectangle(cr, 110, 452, 70, 6);
        setColour(cr, rgb(0x8A6A48));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 300, 470);
        cairo_line_to(cr, 360, 470);
        cairo_line_to(cr, 350, 482);
        cairo_line_to(cr, 310, 482);
        cairo_close_path(cr);
        setColour(cr, rgb(0xC0503A));
        cairo_fill(cr);
    }
    return finish(canvas);
}

Image lakeTown() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, W, H, rgb(0x70B2E2), rgb(0xF0EEE4));
    clouds(cr, 141, 3, 30, 120);
    // The town on its ridge.
    hills(cr, W, 220, H, 30, 1401, rgb(0x8CB468), rgb(0x7AA45A));
    // Each house takes two values, one for its position and one for its height, so adding a house
    // at the end keeps the earlier ones unchanged.
    Random random(1402);
    const Colour walls[] = {rgb(0xF2EEE4), rgb(0xE8C24A), rgb(0xC0503A), rgb(0x5A8EC0), rgb(0xD8A070)};
    for (int i = 0; i < 11; ++i)
        drawHouse(cr, 5 + i * 50, 250 + random.uniform(-12, 12), 40, random.uniform(40, 64), walls[i % 5], rgb(0x4A4448));
    // A tower on the hill.
    cairo_new_path(cr);
    cairo_rectangle(cr, 404, 120, 22, 120);
    setColour(cr, rgb(0xE8E4DC));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 398, 120);
    cairo_line_to(cr, 415, 84);
    cairo_line_to(cr, 432, 120);
    cairo_close_path(cr);
    setColour(cr, rgb(0x4A7A6A));
    cairo_fill(cr);
    // Trees and then the lake go over the lower part of the town, hiding where the houses meet the
    // ridge.
    forestRow(cr, -10, W + 10, 290, 40, 1403, Summer.needles, 0, 20);
    water(cr, 0, 295, W, H, rgb(0x8CC4E4), rgb(0x3E86C0), 1404);
    // Sailing boats and a jetty.
    for (int i = 0; i < 3; ++i) {
        // Boats go to (110, 380), (260, 420) and (410, 460), a diagonal toward the viewer. Hull
        // and sail are measured from x and y, so a boat moves as a whole.
        const double x = 110 + i * 150, y = 380 + i * 40;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 24, y);
        cairo_line_to(cr, x + 24, y);
        cairo_line_to(cr, x + 16, y + 9);
        cairo_line_to(cr, x - 16, y + 9);
        cairo_close_path(cr);
        setColour(cr, rgb(0xF2EEE4));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - 2);
        cairo_line_to(cr, x, y - 46);
        cairo_line_to(cr, x + 22, y - 4);
        cairo_close_path(cr);
        setColour(cr, i == 1 ? rgb(0xE8C24A) : rgb(0xFFFFFF));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 470, 200, 10);
    setColour(cr, rgb(0x8A5A34));
    cairo_fill(cr);
    return finish(canvas);
}

}  // namespace

void addPlacePictures(PictureList& list) {
    // The position in this array decides the level: entry 0 becomes level 1. The seasonal
    // functions appear twice, for levels 1 and 7 and for levels 2 and 5.
    Image pictures[14] = {rapidsMill(Summer, 100), gorge(Summer, 200), lakeChurch(), fieldMill(), gorge(Autumn, 500),
                          fells(), rapidsMill(Winter, 700), riverVillage(), northCape(), riverTown(),
                          auroraForest(), lakeland(1200, false), lakeland(1300, true), lakeTown()};
    // Level numbers start at 1, hence i + 1. The images are moved out, so the array must not be
    // read after this loop, and its bound has to change along with the array size.
    for (int i = 0; i < 14; ++i)
        list.push_back({levelPictureId(i + 1), std::move(pictures[i])});
}

}  // namespace assets
