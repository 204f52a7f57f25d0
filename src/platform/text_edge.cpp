// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_edge.h"

#include <algorithm>
#include <vector>

#include "platform/services.h"

namespace platform {

namespace {

// Draws an edge around text by finding the letters in a separate picture and colouring the pixels
// near them in the target. drawOutlined() renders the letters alone, has drawTextEdge() lay the
// edge, then writes the letters over it. Searching the separate picture keeps white pixels already
// in the target from being taken for letters.
constexpr Pixel White = 0xFFFFFF;

// The smallest rectangle that holds every white pixel; empty when there is none.
Rect lettersBounds(const Image& letters) {
    // Starts inside out, so the first white pixel sets all four sides and a picture without one
    // stays empty. Right and bottom are exclusive: a lone pixel at (5, 7) gives 5, 7, 6, 8.
    Rect bounds{letters.width(), letters.height(), 0, 0};
    for (int y = 0; y < letters.height(); ++y) {
        const Pixel* row = letters.row(y);
        for (int x = 0; x < letters.width(); ++x) {
            if (row[x] != White) continue;
            bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                      std::max(bounds.bottom, y + 1)};
        }
    }
    return bounds.empty() ? Rect{} : bounds;
}

}  // namespace

Rect drawTextEdge(const Image& letters, Image& target) {
    if (letters.width() != target.width() || letters.height() != target.height()) return {};
    const Rect inner = lettersBounds(letters);
    if (inner.empty()) return {};
    // The edge cannot reach beyond this, so the search is limited to it: bounds 5, 7, 6, 8 grow to
    // 3, 5, 8, 10.
    const Rect outer{std::max(inner.left - EdgeWidth, 0), std::max(inner.top - EdgeWidth, 0),
                     std::min(inner.right + EdgeWidth, target.width()), std::min(inner.bottom + EdgeWidth, target.height())};
    // Per column of outer: whether a letter pixel lies within EdgeWidth rows of y.
    const int width = outer.right - outer.left;
    // The search goes down the columns first and then across these flags, so the reach is a
    // square: a letter pixel at (5, 7) also colours the corner (3, 5).
    std::vector<bool> near(static_cast<std::size_t>(width));
    for (int y = outer.top; y < outer.bottom; ++y) {
        const int firstRow = std::max(y - EdgeWidth, 0);
        const int lastRow = std::min(y + EdgeWidth, target.height() - 1);
        for (int x = outer.left; x < outer.right; ++x) {
            bool found = false;
            for (int row = firstRow; row <= lastRow && !found; ++row) found = letters.pixel(x, row) == White;
            near[static_cast<std::size_t>(x - outer.left)] = found;
        }
        const Pixel* own = letters.row(y);
        Pixel* pixels = target.unmarkedRow(y);
        for (int x = outer.left; x < outer.right; ++x) {
            if (own[x] == White) continue;
            // Both ends are indices into near, and to is inclusive, hence the + 1 below. With
            // outer.left = 3, x = 3 looks at entries 0 to 2.
            const int from = std::max(x - EdgeWidth, outer.left) - outer.left;
            const int to = std::min(x + EdgeWidth, outer.right - 1) - outer.left;
            if (std::any_of(near.begin() + from, near.begin() + to + 1, [](bool b) { return b; })) pixels[x] = EdgeColour;
        }
    }
    target.markChanged(outer);
    return outer;
}

// Any writer can: its letters are drawn once more, alone, onto a black picture, and
// found there.
void TextWriter::drawOutlined(Image* target, int x, int y, std::string_view text) {
    if (!target) return;
    Image letters(target->width(), target->height());
    draw(&letters, x, y, text, true);
    drawTextEdge(letters, *target);
    // Transparent, because an opaque band would cover the edge just laid.
    draw(target, x, y, text, true);
}

}  // namespace platform
