// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_fit.h"

#include <algorithm>

namespace platform {

// Tries the sizes in order and returns the first that fits; only the first return sets asked,
// which fitNote reads to stay silent. Picture sides must be above 0, since they become divisors.
WindowFit fitWindow(int pictureWidth, int pictureHeight, int scale, int roomWidth, int roomHeight) {
    const WindowFit asked{pictureWidth * scale, pictureHeight * scale, scale, true};
    if (roomWidth <= 0 || roomHeight <= 0 || (asked.width <= roomWidth && asked.height <= roomHeight)) return asked;
    // Division rounds down, so a picture of 640 x 480 at scale 3 in 1366 x 768 gives min(3, 2, 1)
    // = 1; 0 means even the plain picture is too large.
    const int whole = std::min({scale, roomWidth / pictureWidth, roomHeight / pictureHeight});
    if (whole >= 1) return {pictureWidth * whole, pictureHeight * whole, whole, false};
    // The picture's shape in the room, as large as it goes.
    if (static_cast<long long>(roomWidth) * pictureHeight <= static_cast<long long>(roomHeight) * pictureWidth) {
        return {roomWidth, static_cast<int>(static_cast<long long>(roomWidth) * pictureHeight / pictureWidth), 0, false};
    }
    // Height is the tighter side here: 640 x 480 in 600 x 400 gives 533 x 400.
    return {static_cast<int>(static_cast<long long>(roomHeight) * pictureWidth / pictureHeight), roomHeight, 0, false};
}

std::string fitNote(const WindowFit& fit, int pictureWidth, int pictureHeight, int scale, int roomWidth, int roomHeight) {
    // Also covers an unknown room, so the text never quotes one.
    if (fit.asked) return {};
    const auto size = [](int width, int height) { return std::to_string(width) + " x " + std::to_string(height); };
    return "knoddel: --window=" + std::to_string(scale) + " (" + size(pictureWidth * scale, pictureHeight * scale) +
           ") does not fit on the screen (" + size(roomWidth, roomHeight) + "); the window opens at " +
           size(fit.width, fit.height) + " instead";
}

}  // namespace platform
