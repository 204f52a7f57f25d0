#pragma once
// Every picture of the game, by file name under bilder/, drawn by our own code.
#include <string>
#include <vector>

#include "canvas.h"

namespace assets {

struct Picture {
    std::string name;  // file name under bilder/
    Image image;
    int frames = 1;    // frames side by side, for the review sheet
};
using PictureList = std::vector<Picture>;

void addPlayPictures(PictureList& list);    // ball, stones, eyes, play screen
void addPlacePictures(PictureList& list);   // hinter1 .. hinter14
void addMenuPictures(PictureList& list);    // menu, buttons, greeting, logos
void addStoryPictures(PictureList& list);   // intro and ending story
Image drawWindowIcon();                     // 64 x 64, magenta where transparent

PictureList allPictures();

}  // namespace assets
