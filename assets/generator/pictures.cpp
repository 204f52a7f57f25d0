// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <cstdio>

#include "figures.h"

namespace assets {

// Collects the drawn pictures of all four groups into one list, checks such a list against the
// game's table of files, and draws the window icon. The check matches by path rather than by id,
// because several table entries may share one file. It only reports problems as text and leaves
// the list unchanged.
PictureList allPictures() {
    PictureList list;
    addPlayPictures(list);
    addPlacePictures(list);
    addMenuPictures(list);
    addStoryPictures(list);
    return list;
}

namespace {

bool plainColour(const Image& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

// True for the first table entry with this path, so a file shared by three entries gives one
// message, not three.
bool firstOfItsFile(const PictureFile& file) {
    for (const PictureFile& other : pictureFiles)
        if (std::string_view(other.path) == file.path) return other.id == file.id;
    return true;
}

std::string describe(const PictureFile& file, const Image& image) {
    char text[160];
    std::snprintf(text, sizeof text, "%s is drawn %d x %d, the game loads it at %d x %d", file.path, image.width(),
                  image.height(), file.width, file.height);
    return text;
}

}  // namespace

std::vector<std::string> mismatchesWithTable(const PictureList& list) {
    std::vector<std::string> problems;
    for (const PictureFile& file : pictureFiles) {
        // Points at the last match, so it is used only once times is known to be 1.
        const Picture* drawn = nullptr;
        int times = 0;
        for (const Picture& p : list)
            if (std::string_view(picture(p.id).path) == file.path) drawn = &p, ++times;
        if (times != 1) {
            if (!firstOfItsFile(file)) continue;  // said once per file
            problems.push_back(std::string(file.path) + " is drawn " + std::to_string(times) + " times");
            continue;
        }
        const Image& image = drawn->image;
        const bool sameSize = image.width() == file.width && image.height() == file.height;
        // A file loaded at several sizes must stretch without showing it: one plain colour.
        if (!sameSize && (drawn->id == file.id || !plainColour(image))) problems.push_back(describe(file, image));
    }
    return problems;
}

void drawIconFigure(cairo_t* cr, double size) {
    // The figure is laid out on a grid of 64 units: at size 128 a unit is 2 and the centre lies at
    // 64, 64.
    const double unit = size / 64;
    drawKnoddel(cr, 32 * unit, 32 * unit, 29 * unit, stoneColour(0), Look::Ahead, 1.0, 1.4);
}

Image drawWindowIcon() {
    Canvas canvas(64, 64);
    drawIconFigure(canvas.cr(), 64);
    Image icon = canvas.toImage(true, rgb(0x3A1410));
    separateFromKey(icon, false);
    return icon;
}

}  // namespace assets
