// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet.h"

#include <cmath>

namespace assets {

// Paints the frames of a sheet on one wide canvas, then turns it into an image. The painter draws
// in cell coordinates, with (0, 0) at the top left of its own frame; save and restore keep the
// shift and clip from piling up on the next frame. separateFromKey comes last because it works on
// finished pixels.
Image drawSheet(int frameWidth, int frameHeight, int frames, bool noBlack, const FramePainter& paint,
                Colour edge) {
    Canvas canvas(frameWidth * frames, frameHeight);
    cairo_t* cr = canvas.cr();
    for (int frame = 0; frame < frames; ++frame) {
        cairo_save(cr);
        cairo_translate(cr, frame * frameWidth, 0);
        cairo_rectangle(cr, 0, 0, frameWidth, frameHeight - 1);
        cairo_clip(cr);
        cairo_new_path(cr);
        paint(cr, frame);
        cairo_restore(cr);
    }
    Image image = canvas.toImage(true, edge);
    separateFromKey(image, noBlack);
    return image;
}

Image drawSheet(PictureId id, bool noBlack, const FramePainter& paint, Colour edge) {
    const PictureFile& file = picture(id);
    return drawSheet(file.frameWidth, file.height, file.frames(), noBlack, paint, edge);
}

void fillFrame(Image& sheet, int frameWidth, int frame, Pixel colour) {
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = frame * frameWidth; x < (frame + 1) * frameWidth && x < sheet.width(); ++x) sheet.row(y)[x] = colour;
}

void sparkle(cairo_t* cr, double x, double y, double radius, Colour colour, int points, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The corners alternate between the full radius and 0.32 of it. Taking off a quarter turn
        // puts the first tip straight up, as y grows downward; with 4 points the corners are 45
        // degrees apart.
        const double a = turn + i * M_PI / points - M_PI / 2;
        const double r = i % 2 ? radius * 0.32 : radius;
        const double px = x + std::cos(a) * r, py = y + std::sin(a) * r;
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

}  // namespace assets
