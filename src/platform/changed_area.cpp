// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/changed_area.h"

#include <algorithm>

namespace platform {

namespace {

// Grows a short list of changed rectangles while keeping them apart. A new rectangle is clipped to
// the page, absorbs the stored ones it meets and goes to append, which stores it or switches to
// the whole page. After that switch add returns at once, until clear empties the list.
bool overlapOrTouch(const Rect& a, const Rect& b) {
    // Equal edges count as meeting: a right of 10 joins a left of 10, though no pixel is shared.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void ChangedArea::add(const Rect& rect) {
    if (everything_) return;
    Rect grown{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width_),
               std::min(rect.bottom, height_)};
    if (grown.empty()) return;
    // Whatever the new rectangle meets is taken into it, and the larger rectangle may
    // then meet others, so the search starts again until nothing meets it.
    for (int i = 0; i < count_;) {
        if (overlapOrTouch(rects_[i], grown)) {
            grown = unite(grown, rects_[i]);
            rects_[i] = rects_[--count_];
            i = 0;
        } else {
            ++i;
        }
    }
    append(grown);
}

void ChangedArea::append(const Rect& rect) {
    long long area = rect.area();
    for (int i = 0; i < count_; ++i) area += rects_[i].area();
    // Tested before storing, so count_ never passes the array. On a 100 by 100 page a total of
    // 5000 pixels is kept as pieces, 5001 becomes everything.
    if (count_ == MostRects || 2 * area > static_cast<long long>(width_) * height_) {
        addEverything();
        return;
    }
    rects_[count_++] = rect;
}

void ChangedArea::add(const ChangedArea& other) {
    if (other.everything_) {
        addEverything();
        return;
    }
    for (const Rect& rect : other.rects()) add(rect);
}

void ChangedArea::addEverything() {
    everything_ = width_ > 0 && height_ > 0;
    count_ = everything_ ? 1 : 0;
    rects_[0] = {0, 0, width_, height_};
}

void ChangedArea::clear() {
    everything_ = false;
    count_ = 0;
}

}  // namespace platform
