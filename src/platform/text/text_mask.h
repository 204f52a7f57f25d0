// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every text writer shares: a string rendered once into a one-line mask of hard
// letter pixels, kept in a small cache, and laid onto a page as white letters over
// a transparent or a black band.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/image.h"

namespace platform {

// The line height of the classic 16-pixel system font the screens are laid out for.
constexpr int TextLineHeight = 16;

struct TextMask {
    int advance = 0;                 // width of the opaque band
    int width = 0;                   // width of the mask (a last glyph may overhang)
    std::vector<std::uint8_t> mask;  // TextLineHeight rows of width, 1 = letter pixel
};

// White letters at (x, y); an opaque text first turns its advance band black.
// Clipped at the target's edges; does nothing for a null target.
void drawTextMask(Image* target, int x, int y, const TextMask& text, bool transparent);

// The game writes a few hundred different strings at most (numbers, names, labels).
class TextMaskCache {
public:
    using Renderer = std::function<TextMask(std::string_view windows1252)>;
    explicit TextMaskCache(Renderer render) : render_(std::move(render)) {}
    const TextMask& get(std::string_view text);

private:
    static constexpr std::size_t Limit = 512;
    Renderer render_;
    std::unordered_map<std::string, TextMask> masks_;
};

}  // namespace platform
