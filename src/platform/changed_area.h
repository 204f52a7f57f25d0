// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a page changed: a handful of rectangles, merged as they come. Past a handful,
// or past half the page, it is simply the whole page: sending one large picture
// costs less than sending many pieces of it.
#include <array>
#include <span>

namespace platform {

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    long long area() const { return empty() ? 0 : static_cast<long long>(right - left) * (bottom - top); }
    bool operator==(const Rect&) const = default;
};

class ChangedArea {
public:
    static constexpr int MostRects = 8;

    ChangedArea() = default;
    ChangedArea(int width, int height) : width_(width), height_(height) {}

    // Clipped to the page; an empty rectangle adds nothing.
    void add(const Rect& rect);
    void add(const ChangedArea& other);
    void addEverything();
    void clear();

    bool empty() const { return count_ == 0; }
    bool everything() const { return everything_; }
    // The whole page when everything(); apart from that, the rectangles do not overlap.
    std::span<const Rect> rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }

private:
    void append(const Rect& rect);

    int width_ = 0;
    int height_ = 0;
    bool everything_ = false;
    int count_ = 0;
    std::array<Rect, MostRects> rects_{};
};

}  // namespace platform
