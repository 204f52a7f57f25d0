// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/enlargement.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// The page index under the centre of each of count output pixels.
std::vector<int> centres(int pageLength, int count) {
    // A negative count gives an empty table, and the loop below does not run.
    std::vector<int> index(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // The centre lies at (i + 1/2) * pageLength / count, doubled to stay in whole numbers. For
        // 3 page pixels over 5, i = 2 gives 5 * 3 / 10 = 1. The last i still lands below
        // pageLength.
        index[i] = static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * pageLength / (2 * static_cast<std::int64_t>(count)));
    }
    return index;
}

int floorDivide(std::int64_t value, std::int64_t divisor) { return static_cast<int>(value / divisor); }
int ceilDivide(std::int64_t value, std::int64_t divisor) { return static_cast<int>((value + divisor - 1) / divisor); }

}  // namespace

Enlargement::Enlargement(int pageWidth, int pageHeight, int windowWidth, int windowHeight, bool wholeFactors)
    : pageWidth_(pageWidth), pageHeight_(pageHeight) {
    // Leaves picture_ and both tables empty, the state the other methods take as nothing to show.
    if (pageWidth <= 0 || pageHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return;
    const std::int64_t pw = pageWidth;
    const std::int64_t ph = pageHeight;
    int width = windowWidth;
    int height = windowHeight;
    // The tighter direction decides: a 320 by 200 page in a 1000 by 700 window gets 3, so 960 by
    // 600.
    const int factor = std::min(windowWidth / pageWidth, windowHeight / pageHeight);
    if (wholeFactors && factor >= 1) {
        width = pageWidth * factor;
        height = pageHeight * factor;
    } else if (windowWidth * ph > windowHeight * pw) {
        // The window is wider than the page's shape, so height fills and width follows: 320 by 200
        // in 1000 by 500 gives 500 * 320 / 200 = 800.
        width = static_cast<int>(windowHeight * pw / ph);
    } else {
        height = static_cast<int>(windowWidth * ph / pw);
    }
    // A very flat or narrow page can round down to nothing: 1000 by 1 in a 500 by 500 window has
    // height 0.
    if (width <= 0 || height <= 0) return;
    const int left = (windowWidth - width) / 2;
    const int top = (windowHeight - height) / 2;
    picture_ = {left, top, left + width, top + height};
    columns_ = centres(pageWidth, width);
    rows_ = centres(pageHeight, height);
}

void Enlargement::pagePoint(int windowX, int windowY, int& x, int& y) const {
    // Without a picture the tables are empty, so window coordinates are taken as page coordinates
    // and held to the page.
    if (picture_.empty()) {
        x = std::clamp(windowX, 0, std::max(pageWidth_ - 1, 0));
        y = std::clamp(windowY, 0, std::max(pageHeight_ - 1, 0));
        return;
    }
    // The tables have one entry for each picture column and row, so this clamp also keeps the
    // index inside them.
    const int column = std::clamp(windowX - picture_.left, 0, picture_.right - picture_.left - 1);
    const int row = std::clamp(windowY - picture_.top, 0, picture_.bottom - picture_.top - 1);
    x = columns_[static_cast<std::size_t>(column)];
    y = rows_[static_cast<std::size_t>(row)];
}

Rect Enlargement::windowRect(const Rect& pageRect) const {
    // Past this test the page sides are above zero, as the divisions below need.
    if (picture_.empty() || pageRect.empty()) return {};
    const std::int64_t width = picture_.right - picture_.left;
    const std::int64_t height = picture_.bottom - picture_.top;
    // With 320 page columns shown over 480, column 1 runs from 480 / 320 = 1 to 960 / 320 = 3,
    // exclusive.
    const Rect scaled{floorDivide(pageRect.left * width, pageWidth_), floorDivide(pageRect.top * height, pageHeight_),
                      ceilDivide(pageRect.right * width, pageWidth_), ceilDivide(pageRect.bottom * height, pageHeight_)};
    return {std::clamp(picture_.left + scaled.left, picture_.left, picture_.right),
            std::clamp(picture_.top + scaled.top, picture_.top, picture_.bottom),
            std::clamp(picture_.left + scaled.right, picture_.left, picture_.right),
            std::clamp(picture_.top + scaled.bottom, picture_.top, picture_.bottom)};
}

void Enlargement::copy(const Image& page, const Rect& windowRect, Pixel* window, int pitch) const {
    // The tables hold indices for one page size; another page could be read outside its rows.
    if (page.width() != pageWidth_ || page.height() != pageHeight_) return;
    const Rect area{std::max(windowRect.left, picture_.left), std::max(windowRect.top, picture_.top),
                    std::min(windowRect.right, picture_.right), std::min(windowRect.bottom, picture_.bottom)};
    if (area.empty()) return;
    const int width = area.right - area.left;
    // At equal widths columns_[i] is i, so a row can be copied without the table.
    const bool sameSize = static_cast<int>(columns_.size()) == pageWidth_;
    const Pixel* lastSource = nullptr;
    Pixel* lastTarget = nullptr;
    for (int y = area.top; y < area.bottom; ++y) {
        const Pixel* source = page.row(rows_[y - picture_.top]);
        // y counts from the window's top, while rows_ counts from the picture's top.
        Pixel* target = window + static_cast<std::size_t>(y) * pitch + area.left;
        if (source == lastSource) {
            // The next window row under the same page row: a copy of the one above.
            std::memcpy(target, lastTarget, sizeof(Pixel) * width);
        } else if (sameSize) {
            std::memcpy(target, source + (area.left - picture_.left), sizeof(Pixel) * width);
        } else {
            const int* column = columns_.data() + (area.left - picture_.left);
            for (int x = 0; x < width; ++x) target[x] = source[column[x]];
        }
        lastSource = source;
        lastTarget = target;
    }
}

}  // namespace platform
