// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the pictures of the table in pictures.h, with the colour key every picture
// of the game has (magenta) onto the game's display.
#include "display/pictures.h"
#include "display/sprite.h"
#include "display/surface.h"

bool loadPicture(Surface& surface, PictureId id);
// A sprite of the sheet's frames at (x, y); frameCount overrides the frames the sheet holds.
bool createSprite(Sprite& sprite, PictureId id, int x, int y, int frameCount = 0);
