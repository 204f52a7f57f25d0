// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screen shows, kept at page size, so that a display sends only what really
// changed. A page says where it may differ from the screen (everything drawn on it
// since it was last shown, and everything the screen took from the other page since
// then); only there is it compared, so a still picture costs nothing and a moving
// ball costs a few small rectangles.
#include "platform/image.h"

namespace platform {

class ShownPicture {
public:
    ShownPicture(int width, int height) : picture_(width, height) {}

    // Brings the picture up to date with shown, which goes on screen; returns where it
    // changed, which is what the screen must be sent. shown's account is empty after,
    // and other may now differ from the screen there. everything: compare and take all.
    ChangedArea show(Image& shown, Image& other, bool everything);

    const Image& picture() const { return picture_; }

private:
    Image picture_;
};

}  // namespace platform
