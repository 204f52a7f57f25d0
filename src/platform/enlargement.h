// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page enlarged into a window of any size: in the middle, its shape kept (black
// bars where the window is wider or taller), with hard pixels. Each window pixel
// shows the page pixel under its centre, as the bitmap loader samples.
#include <vector>

#include "platform/image.h"

namespace platform {

class Enlargement {
public:
    Enlargement() = default;
    // wholeFactors: enlarged 1, 2, 3 ... times only, where the window holds the page
    // at least once (a smaller window shrinks it to fit, rather than show nothing).
    Enlargement(int pageWidth, int pageHeight, int windowWidth, int windowHeight, bool wholeFactors = false);

    // Where the picture lies in the window; empty for a window with no room.
    const Rect& picture() const { return picture_; }
    // The window pixels that show any pixel of pageRect, rounded outward.
    Rect windowRect(const Rect& pageRect) const;
    // The page pixel a window pixel shows, for a pointer over the window; a pointer on
    // the bars or outside the window is taken to the nearest edge of the page.
    void pagePoint(int windowX, int windowY, int& x, int& y) const;
    // Writes windowRect (inside picture()) of the window from page. window points at
    // the window's top-left pixel; pitch is in pixels.
    void copy(const Image& page, const Rect& windowRect, Pixel* window, int pitch) const;

private:
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    Rect picture_{};
    std::vector<int> columns_;  // page column under each picture column
    std::vector<int> rows_;     // page row under each picture row
};

}  // namespace platform
