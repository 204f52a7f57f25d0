// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What puts a page into the window: the window's own picture in memory where the
// processor draws everything anyway, a texture the graphics card enlarges where there
// is one. Both send only the parts of the page that changed.
#include <cstdint>
#include <memory>

#include "platform/image.h"

struct SDL_Window;

namespace platform {

class SdlScreen {
public:
    virtual ~SdlScreen() = default;
    // Puts changed of page into the window and shows it; whole: all of the window,
    // bars included, whatever changed says.
    virtual void show(const Image& page, const ChangedArea& changed, bool whole) = 0;
    // What the window shows of the picture, in window pixels, without the bars. Null
    // when nothing can be read.
    virtual std::unique_ptr<Image> readPicture() = 0;
};

// The best screen the machine offers for a window showing pages of width x height,
// enlarged by whole factors only when wholeFactors; null (with a message on stderr)
// when there is none.
std::unique_ptr<SdlScreen> openScreen(SDL_Window* window, int width, int height, bool wholeFactors);

}  // namespace platform
