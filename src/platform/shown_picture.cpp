#include "platform/shown_picture.h"

#include <cstring>

namespace platform {

namespace {

constexpr int JoinGap = 16;  // rows apart that still go into one rectangle

// Compares rect of page with picture row by row, copies the rows that differ and adds
// them to changed as a few bands (the columns of rect, the rows that differ).
void takeDifferences(const Image& page, const Rect& rect, Image& picture, ChangedArea& changed) {
    const std::size_t bytes = sizeof(Pixel) * static_cast<std::size_t>(rect.right - rect.left);
    int top = -1;
    int bottom = -1;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const Pixel* from = page.row(y) + rect.left;
        Pixel* to = picture.unmarkedRow(y) + rect.left;
        if (std::memcmp(from, to, bytes) == 0) continue;
        std::memcpy(to, from, bytes);
        if (top >= 0 && y - bottom > JoinGap) {
            changed.add({rect.left, top, rect.right, bottom});
            top = -1;
        }
        if (top < 0) top = y;
        bottom = y + 1;
    }
    if (top >= 0) changed.add({rect.left, top, rect.right, bottom});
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
