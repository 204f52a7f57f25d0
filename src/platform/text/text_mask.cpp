// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text_mask.h"

#include <algorithm>

namespace platform {

namespace {

// Lays a one-line letter mask onto an image, and keeps rendered masks by their text so that a
// repeated string need not be rendered again. Drawing clips the rows once, then the black band and
// the letters separately, since the mask may be wider than the band.
constexpr Pixel White = 0xFFFFFF;
constexpr Pixel Black = 0x000000;

struct Span {
    int first = 0;
    int last = 0;  // exclusive
};

// The part of [start, start + length) that lies in [0, limit), computed without overflow.
Span clipSpan(int start, int length, int limit) {
    const long long first = std::max<long long>(start, 0);
    const long long last = std::min<long long>(static_cast<long long>(start) + length, limit);
    // A span wholly outside becomes 0 to 0, so the loops over it do nothing. Start -5 with length
    // 20 and limit 640 gives 0 to 15.
    if (last <= first) return {0, 0};
    return {static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace

void drawTextMask(Image* target, int x, int y, const TextMask& text, bool transparent) {
    if (!target || text.advance <= 0) return;
    const Span rows = clipSpan(y, TextLineHeight, target->height());
    if (!transparent) {
        const Span band = clipSpan(x, text.advance, target->width());
        for (int row = rows.first; row < rows.last; ++row) {
            std::fill(target->unmarkedRow(row) + band.first, target->unmarkedRow(row) + band.last, Black);
        }
        target->markChanged({band.first, rows.first, band.last, rows.last});
    }
    // Protects the row arithmetic below from a short mask; an opaque text has its band by now.
    if (text.mask.size() < static_cast<std::size_t>(text.width) * TextLineHeight) return;
    const Span columns = clipSpan(x, text.width, target->width());
    for (int row = rows.first; row < rows.last; ++row) {
        // Rows cut off at the top are skipped in the mask too: with y = -3, target row 0 reads
        // mask row 3.
        const std::uint8_t* mask = text.mask.data() + static_cast<std::size_t>(row - y) * text.width;
        Pixel* pixels = target->unmarkedRow(row);
        for (int column = columns.first; column < columns.last; ++column) {
            if (mask[column - x]) pixels[column] = White;
        }
    }
    target->markChanged({columns.first, rows.first, columns.last, rows.last});
}

const TextMask& TextMaskCache::get(std::string_view text) {
    // The game's texts are zero-terminated: nothing after a zero byte is shown.
    std::string key(text.substr(0, text.find('\0')));
    if (auto found = masks_.find(key); found != masks_.end()) return found->second;
    // The whole cache is emptied at once, which ends the life of references returned earlier; use
    // a result before the next call.
    if (masks_.size() >= Limit) masks_.clear();
    TextMask rendered = render_(key);
    return masks_.emplace(std::move(key), std::move(rendered)).first->second;
}

}  // namespace platform
