#include "pictures.h"

#include "figures.h"

namespace assets {

PictureList allPictures() {
    PictureList list;
    addPlayPictures(list);
    addPlacePictures(list);
    addMenuPictures(list);
    addStoryPictures(list);
    return list;
}

Image drawWindowIcon() {
    Canvas canvas(64, 64);
    drawKnoddel(canvas.cr(), 32, 32, 29, stoneColour(0), Look::Ahead, 1.0, 1.4);
    Image icon = canvas.toImage(true, rgb(0x3A1410));
    separateFromKey(icon, false);
    return icon;
}

}  // namespace assets
