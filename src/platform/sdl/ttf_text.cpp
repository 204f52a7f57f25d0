#include "platform/sdl/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text_encoding.h"

#ifndef KNODDEL_FONT_FILE
#define KNODDEL_FONT_FILE ""
#endif

namespace platform {

namespace {

// DejaVu Sans Bold at 13 pixels has a line height of exactly 16, the height of the
// classic system font the game's screens are laid out for.
constexpr int FontPixelSize = 13;
constexpr int LineHeight = 16;
// A pixel is a letter pixel when the glyph covers at least half of it; the text
// stays crisp, with no grey fringe over the pictures behind it.
constexpr std::uint8_t CoverageThreshold = 128;
// The game writes a few hundred different strings at most (numbers, names, labels).
constexpr std::size_t CacheLimit = 512;

constexpr Pixel White = 0xFFFFFF;
constexpr Pixel Black = 0x000000;

// One string, rendered once: its advance width and the letter pixels of its line.
struct RenderedText {
    int advance = 0;                 // width of the opaque band
    int width = 0;                   // width of the mask (a last glyph may overhang)
    std::vector<std::uint8_t> mask;  // LineHeight rows of width, 1 = letter pixel
};

struct Span {
    int first = 0;
    int last = 0;  // exclusive
};

// The part of [start, start + length) that lies in [0, limit), computed without overflow.
Span clipSpan(int start, int length, int limit) {
    const long long first = std::max<long long>(start, 0);
    const long long last = std::min<long long>(static_cast<long long>(start) + length, limit);
    if (last <= first) return {0, 0};
    return {static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace

struct TtfTextWriter::Font {
    bool ttfStarted = false;
    TTF_Font* font = nullptr;
    std::unordered_map<std::string, RenderedText> cache;

    const RenderedText& render(std::string_view text);
};

const RenderedText& TtfTextWriter::Font::render(std::string_view text) {
    std::string key(text);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    if (cache.size() >= CacheLimit) cache.clear();

    RenderedText rendered;
    const std::string utf8 = windows1252ToUtf8(text);
    int advance = 0;
    int height = 0;
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &advance, &height) == 0 && advance > 0) {
        rendered.advance = advance;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* argb = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (argb && SDL_LockSurface(argb) == 0) {
            rendered.width = argb->w;
            rendered.mask.assign(static_cast<std::size_t>(argb->w) * LineHeight, 0);
            const int rows = std::min(argb->h, LineHeight);
            for (int row = 0; row < rows; ++row) {
                const auto* source = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(row) * argb->pitch);
                std::uint8_t* mask = rendered.mask.data() + static_cast<std::size_t>(row) * argb->w;
                for (int column = 0; column < argb->w; ++column) {
                    mask[column] = (source[column] >> 24) >= CoverageThreshold ? 1 : 0;
                }
            }
            SDL_UnlockSurface(argb);
        }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(glyphs);
    }
    return cache.emplace(std::move(key), std::move(rendered)).first->second;
}

TtfTextWriter::TtfTextWriter() : font_(std::make_unique<Font>()) {
    if (TTF_Init() != 0) return;
    font_->ttfStarted = true;
    font_->font = TTF_OpenFont(KNODDEL_FONT_FILE, FontPixelSize);
    if (font_->font) TTF_SetFontHinting(font_->font, TTF_HINTING_NORMAL);
}

TtfTextWriter::~TtfTextWriter() {
    if (font_->font) TTF_CloseFont(font_->font);
    if (font_->ttfStarted) TTF_Quit();
}

void TtfTextWriter::draw(Image* target, int x, int y, std::string_view text, bool transparent) {
    if (!target || !font_->font) return;
    // The game's texts are zero-terminated: nothing after a zero byte is shown.
    text = text.substr(0, text.find('\0'));
    const RenderedText& rendered = font_->render(text);
    if (rendered.advance <= 0) return;

    const Span rows = clipSpan(y, LineHeight, target->height());
    if (!transparent) {
        const Span band = clipSpan(x, rendered.advance, target->width());
        for (int row = rows.first; row < rows.last; ++row) {
            std::fill(target->row(row) + band.first, target->row(row) + band.last, Black);
        }
    }
    const Span columns = clipSpan(x, rendered.width, target->width());
    for (int row = rows.first; row < rows.last; ++row) {
        const std::uint8_t* mask = rendered.mask.data() + static_cast<std::size_t>(row - y) * rendered.width;
        Pixel* pixels = target->row(row);
        for (int column = columns.first; column < columns.last; ++column) {
            if (mask[column - x]) pixels[column] = White;
        }
    }
}

}  // namespace platform
