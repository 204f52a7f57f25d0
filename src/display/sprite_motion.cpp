// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdint>

#include "display/sprite.h"

void Sprite::startGlide(int steps, int lastFrame, int startX, int startY, int targetX, int targetY) {
    glideSteps = steps;
    this->lastFrame = lastFrame;
    this->startX = startX;
    this->startY = startY;
    this->targetX = targetX;
    this->targetY = targetY;
    glideX = startX;
    glideY = startY;
    x_ = previousX_ = olderX_ = startX;
    y_ = previousY_ = olderY_ = startY;
    glideStep_ = 0;
    glideAccumulatorX_ = 0.0;
    glideAccumulatorY_ = 0.0;
    animationFrame = 0;
    animationTicks = 0;
}

namespace {

// Where the play field's level picture lies on the screen.
constexpr int PlayFieldOffset = 35;

// One axis of a glide step. The position comes from a running sum of equal step
// lengths, truncated toward the start point, so a long glide can end a pixel short.
int glideAxis(int start, int target, int steps, double& accumulator) {
    const double distance = start > target ? static_cast<double>(std::int64_t{start} - target)
                                           : static_cast<double>(std::int64_t{target} - start);
    accumulator += distance / static_cast<double>(steps);
    const int travelled = static_cast<int>(std::trunc(accumulator));
    return start > target ? start - travelled : start + travelled;
}

}  // namespace

void Sprite::advanceGlide() {
    glideStep_ += 1;
    if (glideStep_ > glideSteps) return;
    glideX = glideAxis(startX, targetX, glideSteps, glideAccumulatorX_);
    glideY = glideAxis(startY, targetY, glideSteps, glideAccumulatorY_);
}

int Sprite::glideStep(platform::Image* target, platform::Image* backgroundSource, int offsetX, int offsetY) {
    advanceGlide();
    setFrame(animationFrame);
    // Each frame from 0 to lastFrame shows for ten calls, then the cycle starts again.
    animationTicks += 1;
    if (animationTicks >= 10) {
        animationFrame = frame_ == lastFrame ? 0 : animationFrame + 1;
        animationTicks = 0;
    }
    setPosition(glideX, glideY);
    drawSaveUnder(target, backgroundSource, offsetX, offsetY);
    return glideSteps - glideStep_;
}

int Sprite::fieldGlideStep(platform::Image* target, platform::Image* backgroundSource) {
    advanceGlide();
    // The frame follows the glide's progress; with lastFrame 1 the caller chose it.
    if (lastFrame != 1 && glideSteps > 0)
        setFrame(static_cast<int>((std::int64_t{lastFrame} * glideStep_) / glideSteps));
    setPosition(glideX, glideY);
    drawSaveUnder(target, backgroundSource, PlayFieldOffset, PlayFieldOffset);
    return glideSteps - glideStep_;
}
