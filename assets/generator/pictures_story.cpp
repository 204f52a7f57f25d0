// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the intro and ending stories: the toy land with its hole,
// Knoddel as the big hero, birds and a cloud.
#include <cmath>

#include "figures.h"
#include "pictures.h"
#include "scenery.h"
#include "sheet.h"

namespace assets {
namespace {

// The toy land is drawn at (100, 100) on the screen. Knoddel's feet touch the ground
// at picture y 296; the hole lies in the picture at (108, 283), 214 x 67.
constexpr double HoleLeft = 108, HoleTop = 283, HoleWidth = 214, HoleHeight = 67;
constexpr double HoleX = HoleLeft + 107, HoleY = 302, HoleRx = 92, HoleRy = 17;

void toyBlock(cairo_t* cr, double x, double y, double size, Colour c, const char* letter) {
    roundedRect(cr, x, y, size, size, 3);
    linearGradient(cr, x, y, lighter(c, 0.3), x, y + size, darker(c, 0.15));
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawText(cr, letter, x + size / 2, y + size * 0.75, size * 0.62, rgb(0xFFFFFF), Align::Centre, darker(c, 0.55), 1.5);
}

constexpr double EdgeWidth = 62;

Image toyLand() {
    Canvas canvas(picture(PictureToyLand).width, picture(PictureToyLand).height);
    cairo_t* cr = canvas.cr();
    skyGradient(cr, 550, 350, rgb(0x5EA6E2), rgb(0xE4F2FA));
    sunDisc(cr, 470, 60, 24, rgb(0xFFE27A));
    hills(cr, 550, 170, 350, 30, 501, rgb(0x9AB8D4), rgb(0xBCD0E2), 160);
    forestRow(cr, -10, 560, 222, 40, 502, rgb(0x2F7A4A), 0.6, 13);
    // Meadow.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 350);
    cairo_line_to(cr, 0, 232);
    cairo_curve_to(cr, 150, 220, 380, 238, 550, 226);
    cairo_line_to(cr, 550, 350);
    cairo_close_path(cr);
    linearGradient(cr, 0, 226, rgb(0xA6D676), 0, 350, rgb(0x78B054));
    cairo_fill(cr);
    // The toy town: wooden houses, a tower of blocks, a toy train on the meadow.
    drawHouse(cr, 30, 250, 56, 60, rgb(0xE8C24A), rgb(0xC0503A));
    drawHouse(cr, 96, 244, 46, 50, rgb(0x5A8EC0), rgb(0xF2EEE4));
    church(cr, 420, 250, 0.6, rgb(0xC0503A), rgb(0x4A4448));
    toyBlock(cr, 360, 228, 22, stoneColour(0), "K");
    toyBlock(cr, 382, 228, 22, stoneColour(3), "N");
    toyBlock(cr, 371, 206, 22, stoneColour(1), "O");
    drawPine(cr, 200, 258, 50, rgb(0x3A8A58), 0.6);
    drawPine(cr, 520, 262, 56, rgb(0x3A8A58), 0.6);
    // Train.
    for (int car = 0; car < 3; ++car) {
        const double x = 180 + car * 42;
        roundedRect(cr, x, 236, 36, 18, 3);
        setColour(cr, car == 0 ? stoneColour(0) : car == 1 ? stoneColour(2) : stoneColour(3));
        cairo_fill(cr);
        fillCircle(cr, x + 8, 256, 5, rgb(0x2A2A3A));
        fillCircle(cr, x + 28, 256, 5, rgb(0x2A2A3A));
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 186, 222, 10, 14);
    setColour(cr, rgb(0x2A2A3A));
    cairo_fill(cr);
    // Flowers and a path of stepping stones to where Knoddel stands.
    Random random(503);
    for (int i = 0; i < 40; ++i) {
        const double x = random.uniform(0, 550), y = random.uniform(268, 345);
        if (std::abs(x - HoleX) < HoleRx + 12 && std::abs(y - HoleY) < HoleRy + 14) continue;
        fillCircle(cr, x, y, 2.4, i % 3 ? rgb(0xFFFFFF) : rgb(0xFFE060));
    }
    for (int i = 0; i < 5; ++i) {
        ellipsePath(cr, 360 + i * 38, 312 + (i % 2) * 8, 14, 5);
        setColour(cr, rgb(0xC8C4BC));
        cairo_fill(cr);
    }
    // The hole: a dark opening with a rim of earth.
    ellipsePath(cr, HoleX, HoleY, HoleRx + 8, HoleRy + 6);
    setColour(cr, rgb(0x8A6440));
    cairo_fill(cr);
    ellipsePath(cr, HoleX, HoleY, HoleRx, HoleRy);
    radialGradient(cr, HoleX, HoleY + 6, 4, rgb(0x0A0A14), HoleRx, rgb(0x3A2A22));
    cairo_fill(cr);
    // The front lip catches the light.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, HoleX, HoleY);
    cairo_scale(cr, HoleRx + 4, HoleRy + 3);
    cairo_arc(cr, 0, 0, 1, 0.05 * M_PI, 0.95 * M_PI);
    cairo_restore(cr);
    setColour(cr, rgb(0xB08A5A));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The game draws the land at x = 100 of the 800-pixel screen: a dark forest edge on
    // its left side fades into the black page, so the bright land sits in the middle.
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, EdgeWidth, 0);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(edge, 0.45, 0.02, 0.05, 0.04, 0.85);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0.02, 0.05, 0.04, 0);
    cairo_rectangle(cr, 0, 0, EdgeWidth, picture(PictureToyLand).height);
    cairo_set_source(cr, edge);
    cairo_fill(cr);
    cairo_pattern_destroy(edge);
    for (int i = 0; i < 5; ++i) drawPine(cr, 8 + (i % 3) * 11, 352, 58 + (i * 23) % 50, rgb(0x0C1E16), 0);
    Image image = canvas.toImage(false);
    separateFromKey(image, false);
    return image;
}

// The hole as a separate picture, cut from the toy land: magenta above its front rim,
// so Knoddel shows in the opening and the rim covers him as he sinks in.
Image holeFront(const Image& land) {
    Image hole(static_cast<int>(HoleWidth), static_cast<int>(HoleHeight));
    for (int y = 0; y < hole.height(); ++y)
        for (int x = 0; x < hole.width(); ++x) {
            const double px = HoleLeft + x + 0.5, py = HoleTop + y + 0.5;
            const double dx = (px - HoleX) / HoleRx;
            double rim = HoleY;  // beside the opening the ground in front starts at its middle
            if (std::abs(dx) < 1) rim = HoleY + HoleRy * std::sqrt(1 - dx * dx) - 2;
            hole.row(y)[x] = py < rim ? Magenta : land.pixel(static_cast<int>(px), static_cast<int>(py));
        }
    hole.setColourKey(Magenta);
    return hole;
}

// Knoddel with little shoes and gloved hands; his feet end at row 95.
void hero(cairo_t* cr, int frame) {
    const Colour red = stoneColour(0), glove = rgb(0xFFFFFF), shoe = rgb(0x2A4A8A);
    auto hand = [&](double x, double y) {
        fillCircle(cr, x, y, 7.5, darker(glove, 0.4));
        fillCircle(cr, x, y, 6.2, glove);
    };
    auto foot = [&](double x, double y, double tilt) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, tilt);
        ellipsePath(cr, 0, 0, 13, 6.5);
        setColour(cr, shoe);
        cairo_fill_preserve(cr);
        setColour(cr, darker(shoe, 0.5));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        ellipsePath(cr, -3, -2.5, 5, 2);
        setColour(cr, rgb(0xFFFFFF, 0.4));
        cairo_fill(cr);
        cairo_restore(cr);
    };
    switch (frame) {
        case 0:  // standing, looking ahead to the left where he is going
            foot(36, 88, 0); foot(62, 88, 0);
            drawKnoddel(cr, 48.5, 52, 34, red, Look::Left);
            hand(13, 62); hand(84, 62);
            break;
        case 1:  // looking round, one hand at the brow
            foot(36, 88, 0); foot(62, 88, 0);
            drawKnoddel(cr, 48.5, 52, 34, red, Look::Right);
            hand(13, 64); hand(78, 30);
            drawText(cr, "?", 86, 22, 22, rgb(0xFFFFFF), Align::Centre, rgb(0x1A2438), 3);
            break;
        case 2:  // jumping, stretched, arms up
            foot(34, 84, -0.4); foot(64, 84, 0.4);
            drawKnoddel(cr, 48.5, 48, 34, red, Look::Happy, 0.92);
            hand(12, 22); hand(85, 22);
            break;
        default:  // spare: a blink and a wave
            foot(36, 88, 0); foot(62, 88, 0);
            drawKnoddel(cr, 48.5, 52, 34, red, Look::Squint);
            hand(13, 62); hand(86, 34);
            break;
    }
}

Image heroSheet() { return drawSheet(PictureStoryKnoddel, false, hero, rgb(0x3A1410)); }

Image happyHero() {
    return drawSheet(PictureEndingKnoddel, false, [](cairo_t* cr, int) {
        const Colour red = stoneColour(0);
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, 48.5 + side * 13, 88);
            ellipsePath(cr, 0, 0, 13, 6.5);
            setColour(cr, rgb(0x2A4A8A));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        drawKnoddel(cr, 48.5, 52, 34, red, Look::Happy);
        for (double x : {11.0, 86.0}) {
            fillCircle(cr, x, 18, 7.5, rgb(0x9A9AA0));
            fillCircle(cr, x, 18, 6.2, rgb(0xFFFFFF));
        }
        sparkle(cr, 20, 44, 7, rgb(0xFFE060));
        sparkle(cr, 80, 50, 6, rgb(0xFFE060));
        sparkle(cr, 48, 9, 6, rgb(0xFFFFFF));
    }, rgb(0x3A1410));
}

// Wing positions of one flap, chosen so the cycle joins smoothly.
Image birdSheet(PictureId id, const double* wings, Colour colour, double span) {
    const double w = picture(id).frameWidth, h = picture(id).height;
    return drawSheet(id, false, [=](cairo_t* cr, int frame) {
        drawBird(cr, w / 2.0, h / 2.0, span, wings[frame], colour);
    }, darker(colour, 0.5));
}

Image cloudBand() {
    // Flattened clouds, so a long band fits the 49 rows the game draws of it.
    Canvas canvas(picture(PictureClouds).width, picture(PictureClouds).height);
    cairo_t* cr = canvas.cr();
    const double squeeze = 0.5;
    cairo_scale(cr, 1, squeeze);
    const double parts[3][2] = {{8, 120}, {118, 165}, {272, 118}};
    for (const auto& part : parts) {
        const double h = part[1] * 0.28;
        const double top = (48 - part[1] * 0.62 * squeeze) / 2 / squeeze;  // centred in the band
        drawCloud(cr, part[0], top + 0.49 * h, part[1], rgb(0xF4F8FC));
    }
    Image image = canvas.toImage(true, rgb(0xC8D4E0));
    for (int x = 0; x < image.width(); ++x) image.row(image.height() - 1)[x] = Magenta;
    separateFromKey(image, false);
    return image;
}

Image plainBlack() {
    // Loaded at two sizes; being one colour, it stretches to either unchanged.
    Image black(picture(PictureEntryMask).width, picture(PictureEntryMask).height);
    platform::fill(&black, 0x000000);
    return black;
}

}  // namespace

void addStoryPictures(PictureList& list) {
    Image land = toyLand();
    Image hole = holeFront(land);
    list.push_back({PictureToyLand, std::move(land)});
    list.push_back({PictureHole, std::move(hole)});
    list.push_back({PictureEntryMask, plainBlack()});
    list.push_back({PictureStoryKnoddel, heroSheet()});
    list.push_back({PictureEndingKnoddel, happyHero()});
    static const double smallWings[5] = {0.9, 0.3, -0.6, -0.25, 0.5};
    static const double bigWings[4] = {0.9, 0.1, -0.8, -0.1};
    list.push_back({PictureBird, birdSheet(PictureBird, smallWings, rgb(0x3A4660), 17)});
    list.push_back({PictureBigBird, birdSheet(PictureBigBird, bigWings, rgb(0xF4F6FA), 52)});
    list.push_back({PictureClouds, cloudBand()});
}

}  // namespace assets
