// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/picture_loader.h"

// Hands a picture's row of the table to a surface or sprite, with directDraw as the calling thread
// has it then.
bool loadPicture(Surface& surface, PictureId id) {
    const PictureFile& file = picture(id);
    return surface.load(file.width, file.height, file.path, ColourKeyMagenta, directDraw);
}

bool createSprite(Sprite& sprite, PictureId id, int x, int y, int frameCount) {
    const PictureFile& file = picture(id);
    // Zero or less takes the sheet's own count: 252 / 21 = 12 for PictureBall.
    return sprite.create(file.frameWidth, file.height, file.width, file.height, x, y,
                         frameCount > 0 ? frameCount : file.frames(), file.path, ColourKeyMagenta, directDraw);
}
