// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/sprite.h"

#include <algorithm>
#include <limits>

#include "shell/report.h"

using platform::bltFast;
using platform::Image;
using platform::Rect;

bool Sprite::create(int frameWidth, int frameHeight, int sheetWidth, int sheetHeight, int x, int y,
                    int frameCount, const char* path, Pixel colourKey, platform::Display* display) {
    // Loading releases the old surfaces first, so the old copies must go now.
    sheetImage = nullptr;
    buffer1Image = nullptr;
    buffer2Image = nullptr;

    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    this->sheetWidth = sheetWidth;
    this->sheetHeight = sheetHeight;
    this->frameCount = frameCount;
    this->colourKey = colourKey;
    x_ = previousX_ = olderX_ = x;
    y_ = previousY_ = olderY_ = y;
    setFrame(0);

    if (!sheet.load(sheetWidth, sheetHeight, path, colourKey, display))
        return reportError("Fehler beim Anlegen des Sprite");
    // Both buffers start as the whole sheet shrunk to one frame, until the first save.
    if (!saveBuffer1.load(frameWidth, frameHeight, path, colourKey, display))
        return reportError("Fehler beim Anlegen des Spritebuffer1");
    if (!saveBuffer2.load(frameWidth, frameHeight, path, colourKey, display))
        return reportError("Fehler beim Anlegen des Spritebuffer2");

    sheetImage = sheet.surface();
    buffer1Image = saveBuffer1.surface();
    buffer2Image = saveBuffer2.surface();
    useSecondBuffer = false;
    return true;
}

void Sprite::setPosition(int x, int y) {
    olderX_ = previousX_;
    olderY_ = previousY_;
    previousX_ = x_;
    previousY_ = y_;
    x_ = x;
    y_ = y;
}

namespace {

// A column of the sheet; absurd frame numbers stay absurd instead of wrapping round
// into the sheet.
int sheetColumn(long long column) {
    return static_cast<int>(std::clamp<long long>(column, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The frame's last pixel row is left out: the rectangle ends one row short.
void Sprite::setFrame(int n) {
    frame_ = n;
    const long long left = static_cast<long long>(n) * frameWidth_;
    frameRect_ = Rect{sheetColumn(left), 0, sheetColumn(left + frameWidth_), frameHeight_ - 1};
}

void Sprite::saveBackground(Image* source, int x, int y) {
    const Rect area{x, y, x + frameWidth_, y + frameHeight_};
    bltFast(buffer1Image, 0, 0, source, &area, false);
    bltFast(buffer2Image, 0, 0, source, &area, false);
}

void Sprite::draw(Image* target) { drawAt(target, x_, y_); }

void Sprite::drawAt(Image* target, int x, int y) { bltFast(target, x, y, sheetImage, &frameRect_, true); }

// One buffer per page: draw k and draw k + 2 land on the same page, so the buffer used
// now holds what this page showed under the sprite two draws ago, at the older position.
// Restoring before saving keeps the sprite's own old image out of the new save when the
// background source is the page itself.
void Sprite::drawSaveUnder(Image* target, Image* backgroundSource, int offsetX, int offsetY) {
    saveRect = Rect{x_ - offsetX, y_ - offsetY, x_ - offsetX + frameWidth_, y_ - offsetY + frameHeight_};
    Image* buffer = useSecondBuffer ? buffer2Image : buffer1Image;
    bltFast(target, olderX_, olderY_, buffer, nullptr, false);
    bltFast(buffer, 0, 0, backgroundSource, &saveRect, false);
    bltFast(target, x_, y_, sheetImage, &frameRect_, true);
    useSecondBuffer = !useSecondBuffer;
}

void Sprite::eraseSaveUnder(Image* target) {
    setPosition(x_, y_);
    Image* buffer = useSecondBuffer ? buffer2Image : buffer1Image;
    bltFast(target, olderX_, olderY_, buffer, nullptr, false);
    useSecondBuffer = !useSecondBuffer;
}

void Sprite::restoreBackground(Image* target, int x, int y, int secondOffsetY) {
    bltFast(target, x, y, buffer1Image, nullptr, false);
    bltFast(target, x, y + secondOffsetY, buffer2Image, nullptr, false);
}

void Sprite::release() {
    sheetImage = nullptr;
    buffer1Image = nullptr;
    buffer2Image = nullptr;
    sheet.release();
    saveBuffer1.release();
    saveBuffer2.release();
}
