// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace platform {

namespace {

// A rectangle that lies wholly inside a width x height image and is not empty.
bool insideImage(const Rect& rect, int width, int height) {
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           rect.right <= width && rect.bottom <= height;
}

// The colour-keyed row copy, four pixels at a time with the compiler's vector
// types (plain SSE2 on x86-64): a full-screen picture is copied like this every
// frame. The pointers never overlap (copies within one image go through a
// temporary first).
using Lanes = std::int32_t __attribute__((vector_size(16)));
constexpr int LaneCount = static_cast<int>(sizeof(Lanes) / sizeof(Pixel));

// Returns whether any pixel of the row changed, so that a page learns only of the
// rows that did: the stone layer is laid over the whole play area every frame, but
// changes it only where a sprite went.
bool copyRowKeyed(Pixel* __restrict target, const Pixel* __restrict source, int count, Pixel key) {
    const Lanes keys = Lanes{} + static_cast<std::int32_t>(key);
    Lanes changed{};
    int i = 0;
    for (; i + LaneCount <= count; i += LaneCount) {
        Lanes in;
        Lanes out;
        std::memcpy(&in, source + i, sizeof in);
        std::memcpy(&out, target + i, sizeof out);
        const Lanes keep = in == keys;  // all ones where the key shows
        const Lanes result = (out & keep) | (in & ~keep);
        changed |= result ^ out;
        std::memcpy(target + i, &result, sizeof result);
    }
    bool any = false;
    for (int lane = 0; lane < LaneCount; ++lane) any |= changed[lane] != 0;
    for (; i < count; ++i) {
        if (source[i] != key && target[i] != source[i]) {
            target[i] = source[i];
            any = true;
        }
    }
    return any;
}

// Collects the changed rows of one copy into a few bands; rows a little apart go
// into one band, so a copy marks a handful of rectangles at most.
class ChangedRows {
public:
    ChangedRows(Image& target, int left, int right) : target_(target), left_(left), right_(right) {}
    ~ChangedRows() { close(); }
    void add(int row) {
        if (top_ >= 0 && row - bottom_ > JoinGap) close();
        if (top_ < 0) top_ = row;
        bottom_ = row + 1;
    }

private:
    static constexpr int JoinGap = 16;
    void close() {
        if (top_ >= 0) target_.markChanged({left_, top_, right_, bottom_});
        top_ = -1;
    }

    Image& target_;
    int left_;
    int right_;
    int top_ = -1;
    int bottom_ = -1;
};

// A copy of the source rectangle starting at (sourceLeft, sourceTop) onto area of
// target, where the whole copy's top-left corner lands at (x, y).
void copyArea(Image& target, const Image& source, int sourceLeft, int sourceTop, int x, int y, const Rect& area,
              bool colourKeyed, Pixel key) {
    const int left = sourceLeft + (area.left - x);
    const int width = area.right - area.left;
    if (!colourKeyed) {
        for (int row = area.top; row < area.bottom; ++row) {
            std::memcpy(target.unmarkedRow(row) + area.left, source.row(sourceTop + row - y) + left,
                        sizeof(Pixel) * width);
        }
        target.markChanged(area);
        return;
    }
    ChangedRows changed(target, area.left, area.right);
    for (int row = area.top; row < area.bottom; ++row) {
        if (copyRowKeyed(target.unmarkedRow(row) + area.left, source.row(sourceTop + row - y) + left, width, key)) {
            changed.add(row);
        }
    }
}

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Copies at least this large onto a page are remembered: the stone layer laid over
// the play area every frame then costs only the parts where the page changed.
constexpr long long RememberedArea = 64 * 64;

}  // namespace

std::uint64_t Image::nextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

Image::Image(int width, int height)
    : width_(width),
      height_(height),
      version_(nextVersion()),
      changes_(width, height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {
    lastCopy_.since = ChangedArea(width, height);
}

// A page that starts to be tracked has never been shown.
void Image::trackChanges() {
    tracksChanges_ = true;
    changes_.addEverything();
}


std::unique_ptr<Image> makeImage(int width, int height) {
    if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide) return nullptr;
    try {
        return std::make_unique<Image>(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool bltFast(Image* target, int x, int y, const Image* source, const Rect* sourceRect, bool colourKeyed) {
    if (!target || !source) return false;
    const Rect from = sourceRect ? *sourceRect : Rect{0, 0, source->width(), source->height()};
    if (!insideImage(from, source->width(), source->height())) return false;
    const int width = from.right - from.left;
    const int height = from.bottom - from.top;
    // No clipping: the whole destination must fit, or nothing is drawn. The sums are
    // taken in 64 bits so that huge positions cannot wrap round into the target.
    if (x < 0 || y < 0 || static_cast<long long>(x) + width > target->width() ||
        static_cast<long long>(y) + height > target->height()) {
        return false;
    }

    // A copy inside one image may overlap itself; take the source out first.
    std::unique_ptr<Image> copy;
    const Image* fromImage = source;
    int sourceLeft = from.left;
    int sourceTop = from.top;
    if (source == target) {
        copy = makeImage(width, height);
        if (!copy) return false;
        for (int row = 0; row < height; ++row) {
            std::memcpy(copy->unmarkedRow(row), source->row(from.top + row) + from.left, sizeof(Pixel) * width);
        }
        fromImage = copy.get();
        sourceLeft = 0;
        sourceTop = 0;
    }

    const Rect whole{x, y, x + width, y + height};
    const Pixel key = source->colourKey();
    Image::LastCopy& last = target->lastCopy();
    const bool remembered = target->tracksChanges() && source != target && whole.area() >= RememberedArea;
    const bool again = remembered && last.sourceVersion == source->version() && last.from == from && last.x == x &&
                       last.y == y && last.colourKeyed == colourKeyed && !last.since.everything();
    if (again) {
        const ChangedArea since = last.since;
        for (const Rect& changed : since.rects()) {
            const Rect part = intersect(changed, whole);
            if (!part.empty()) copyArea(*target, *fromImage, sourceLeft, sourceTop, x, y, part, colourKeyed, key);
        }
    } else {
        copyArea(*target, *fromImage, sourceLeft, sourceTop, x, y, whole, colourKeyed, key);
    }
    if (remembered) {
        last.sourceVersion = source->version();
        last.from = from;
        last.x = x;
        last.y = y;
        last.colourKeyed = colourKeyed;
        last.since.clear();
    }
    return true;
}

void fill(Image* target, Pixel colour) {
    if (!target) return;
    std::fill(target->unmarkedRow(0), target->unmarkedRow(target->height()), colour);
    target->markAllChanged();
}

}  // namespace platform
