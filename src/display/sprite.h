// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row of equally sized frames in one sheet plus two background save buffers, one
// per page of the flip chain, so a sprite moves without redrawing the screen.
#include "display/surface.h"

class Sprite {
public:
    bool create(int frameWidth, int frameHeight, int sheetWidth, int sheetHeight, int x, int y,
                int frameCount, const char* path, Pixel colourKey, platform::Display* display);
    void setPosition(int x, int y);
    void setFrame(int n);
    void saveBackground(platform::Image* source, int x, int y);
    void draw(platform::Image* target);
    void drawAt(platform::Image* target, int x, int y);
    void drawSaveUnder(platform::Image* target, platform::Image* backgroundSource, int offsetX, int offsetY);
    void restoreBackground(platform::Image* target, int x, int y, int secondOffsetY);
    // Takes the sprite off the page the next drawSaveUnder would draw on, drawing nothing
    // new: called on the two pages in turn, it leaves neither.
    void eraseSaveUnder(platform::Image* target);
    void release();

    // Motion and animation.
    void startGlide(int steps, int lastFrame, int startX, int startY, int targetX, int targetY);
    int glideStep(platform::Image* target, platform::Image* backgroundSource, int offsetX, int offsetY);
    int fieldGlideStep(platform::Image* target, platform::Image* backgroundSource);

    int x() const { return x_; }
    int y() const { return y_; }
    int previousX() const { return previousX_; }
    int previousY() const { return previousY_; }
    int olderX() const { return olderX_; }
    int olderY() const { return olderY_; }
    int frame() const { return frame_; }
    int glideTargetX() const { return targetX; }
    int glideTargetY() const { return targetY; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    const platform::Rect& frameRect() const { return frameRect_; }
    bool usesSecondBuffer() const { return useSecondBuffer; }
    double glideAccumulatorX() const { return glideAccumulatorX_; }
    double glideAccumulatorY() const { return glideAccumulatorY_; }
    const Surface& sheetSurface() const { return sheet; }
    const Surface& saveBuffer(int index) const { return index == 0 ? saveBuffer1 : saveBuffer2; }

private:
    void advanceGlide();

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int sheetWidth = 0;
    int sheetHeight = 0;
    int x_ = 0;
    int y_ = 0;
    int previousX_ = 0;
    int previousY_ = 0;
    int olderX_ = 0;
    int olderY_ = 0;
    int frameCount = 0;
    Pixel colourKey = 0;
    int frame_ = 0;
    int glideSteps = 0;
    int glideStep_ = 0;
    int lastFrame = 0;
    int animationFrame = 0;
    int animationTicks = 0;
    int startX = 0;
    int startY = 0;
    int targetX = 0;
    int targetY = 0;
    int glideX = 0;
    int glideY = 0;
    double glideAccumulatorX_ = 0.0;
    double glideAccumulatorY_ = 0.0;
    platform::Rect frameRect_{};
    platform::Rect saveRect{};
    Surface sheet;
    Surface saveBuffer1;
    Surface saveBuffer2;
    bool useSecondBuffer = false;
    // Copies of the three surfaces' images, taken at the end of create() and cleared
    // by release(), so a released sprite draws nothing.
    platform::Image* sheetImage = nullptr;
    platform::Image* buffer1Image = nullptr;
    platform::Image* buffer2Image = nullptr;
};
