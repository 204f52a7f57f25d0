// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shown_picture.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int JoinGap = 16;  // rows apart that still go into one rectangle

// The columns [left, right) of a row that hold every pixel that differs; the row
// is known to differ somewhere.
void differingColumns(const Pixel* from, const Pixel* to, int count, int& left, int& right) {
    left = 0;
    while (from[left] == to[left]) ++left;
    right = count;
    while (from[right - 1] == to[right - 1]) --right;
}

// Compares rect of page with picture row by row, copies what differs and adds it to
// changed as a few bands, each as wide as what differs in its rows.
void takeDifferences(const Image& page, const Rect& rect, Image& picture, ChangedArea& changed) {
    const int width = rect.right - rect.left;
    const std::size_t bytes = sizeof(Pixel) * static_cast<std::size_t>(width);
    Rect band{};
    bool open = false;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const Pixel* from = page.row(y) + rect.left;
        Pixel* to = picture.unmarkedRow(y) + rect.left;
        if (std::memcmp(from, to, bytes) == 0) continue;
        int left = 0;
        int right = 0;
        differingColumns(from, to, width, left, right);
        std::memcpy(to + left, from + left, sizeof(Pixel) * static_cast<std::size_t>(right - left));
        if (open && y - band.bottom > JoinGap) {
            changed.add(band);
            open = false;
        }
        if (!open) {
            band = {rect.left + left, y, rect.left + right, y + 1};
            open = true;
        } else {
            band = {std::min(band.left, rect.left + left), band.top, std::max(band.right, rect.left + right), y + 1};
        }
    }
    if (open) changed.add(band);
    picture.markChanged(rect);
}

}  // namespace

ChangedArea ShownPicture::show(Image& shown, Image& other, bool everything) {
    ChangedArea changed(shown.width(), shown.height());
    if (shown.width() != picture_.width() || shown.height() != picture_.height()) return changed;
    if (everything) shown.changes().addEverything();
    for (const Rect& rect : shown.changes().rects()) takeDifferences(shown, rect, picture_, changed);
    shown.changes().clear();
    if (everything) changed.addEverything();
    other.changes().add(changed);
    return changed;
}

}  // namespace platform
