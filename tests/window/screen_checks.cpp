// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/screen_checks.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/bitmap.h"
#include "window/window_support.h"

namespace window_support {

using platform::Image;
namespace fs = std::filesystem;

// Turns what a window shows into numbers a test can compare: shares of equal pixels from 0 to 1, a
// box around what moved and a column inside that box. The share functions read only the images
// handed to them, while movedArea takes its own two screenshots by window title and ballColumn
// builds on its answer. No state is kept between calls.
std::unique_ptr<Image> picture(const fs::path& data, const std::string& name, int width, int height) {
    auto image = std::make_unique<Image>(width, height);
    if (!platform::loadBitmapInto((data / "bilder" / name).c_str(), *image)) return nullptr;
    return image;
}

double shareLike(const Image& screen, const Image& background, const std::vector<Area>& leftOut) {
    long same = 0, total = 0;
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            bool skip = false;
            // A pixel inside several areas is still left out just once, so the areas may overlap
            // without upsetting the total.
            for (const Area& area : leftOut) skip = skip || area.contains(x, y);
            if (skip) continue;
            ++total;
            if (screen.pixel(x, y) == background.pixel(x, y)) ++same;
        }
    }
    return total ? static_cast<double>(same) / total : 0.0;
}

double shareLikeWithin(const Image& screen, const Image& background, const Area& area) {
    long same = 0, total = 0;
    // The area is walked as given, not cut to either image, and both are read at the same
    // coordinates.
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            ++total;
            if (screen.pixel(x, y) == background.pixel(x, y)) ++same;
        }
    }
    return total ? static_cast<double>(same) / total : 0.0;
}

double shareNotBlack(const Image& screen) {
    long lit = 0;
    for (platform::Pixel pixel : screen.pixels()) lit += pixel != 0;
    return static_cast<double>(lit) / static_cast<double>(screen.pixels().size());
}

double buttonShown(const Image& screen, const Image& sheet, int frame, int x, int y) {
    // The two frames lie side by side: in a sheet 200 wide, column 5 of frame 1 is sheet column
    // 105.
    const int frameWidth = sheet.width() / 2;
    long same = 0, total = 0;
    for (int row = 0; row < sheet.height(); ++row) {
        for (int column = 0; column < frameWidth; ++column) {
            const platform::Pixel pixel = sheet.pixel(frame * frameWidth + column, row);
            // Key-coloured pixels leave both counts, so whatever shows through there cannot lower
            // the share.
            if (pixel == 0xFF00FF) continue;
            ++total;
            same += screen.pixel(x + column, y + row) == pixel;
        }
    }
    return total ? static_cast<double>(same) / total : 0.0;
}

// The box around every pixel of the play area that differs between two pictures
// taken a moment apart (the ball is the only thing there that moves on its own).
std::optional<Area> movedArea(const std::string& title) {
    auto first = screenshotWindow(title);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    auto second = screenshotWindow(title);
    if (!first || !second) return std::nullopt;
    // The starting edges lie outside the scanned range, so the first differing pixel sets all
    // four, and right still at -1 means that nothing differed.
    int left = 10000, right = -1, top = 10000, bottom = -1;
    for (int y = 35; y < 560; ++y) {
        for (int x = 35; x < 595; ++x) {
            if (first->pixel(x, y) != second->pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) return std::nullopt;
    // Both edges are inclusive, hence the + 1: left 100 and right 120 make a width of 21.
    return Area{left, top, right - left + 1, bottom - top + 1};
}

int ballColumn(const std::string& title) {
    const auto moved = movedArea(title);
    // A box at 100 with width 21 gives 110. The scan starts at column 35, so -1 cannot be mistaken
    // for a real place.
    return moved ? moved->left + (moved->width - 1) / 2 : -1;
}

std::string openFieldLevel() {
    // A braced list keeps the zero byte, where a plain string literal would end at it.
    std::string file = {90, 5, 48, 60, 0};
    for (int row = 0; row < 17; ++row) {
        for (int column = 0; column < 18; ++column) {
            // The border is decided first, then the single stone. Each cell takes two bytes, its
            // character and a space or line end, so 17 rows of 18 cells add 612 bytes to the five
            // in front.
            const bool wall = row == 0 || row == 16 || column == 0 || column == 17;
            file += wall ? '=' : (row == 3 && column == 8) ? '1' : '0';
            file += column == 17 ? '\n' : ' ';
        }
    }
    return file;
}

}  // namespace window_support
