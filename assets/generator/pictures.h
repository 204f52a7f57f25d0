// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every picture of the game, by file name under bilder/, drawn by our own code.
#include <string>
#include <vector>

#include "canvas.h"
#include "display/pictures.h"

namespace assets {

// A drawn picture and the entry of the game's table it is drawn for.
struct Picture {
    PictureId id;
    Image image;
};
using PictureList = std::vector<Picture>;

void addPlayPictures(PictureList& list);    // ball, stones, eyes, play screen
void addPlacePictures(PictureList& list);   // hinter1 .. hinter14
void addMenuPictures(PictureList& list);    // menu, buttons, greeting, logos
void addStoryPictures(PictureList& list);   // intro and ending story
Image drawWindowIcon();                     // 64 x 64, magenta where transparent
// Knoddel as the icons show him, filling a square of size pixels.
void drawIconFigure(cairo_t* cr, double size);

PictureList allPictures();

// What keeps a list from matching the game's table: a file drawn twice or not at all,
// a picture not of the size the game loads it at. Empty when all is well.
std::vector<std::string> mismatchesWithTable(const PictureList& list);

}  // namespace assets
