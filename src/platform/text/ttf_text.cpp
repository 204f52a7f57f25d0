// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>
#include <cstdint>
#include <string>

#include "platform/text/system_text.h"
#include "platform/text/text_mask.h"
#include "platform/text_encoding.h"

#ifndef KNODDEL_FONT_FILE
#define KNODDEL_FONT_FILE ""
#endif

namespace platform {

namespace {

// Writers on several threads (the level editor's solver makes a headless machine of
// its own) share the font library, which takes one caller at a time.
std::mutex fontLibrary;

// DejaVu Sans Bold at 13 pixels has a line height of exactly 16.
constexpr int FontPixelSize = 13;
// A pixel is a letter pixel when the glyph covers at least half of it; the text
// stays crisp, with no grey fringe over the pictures behind it.
constexpr std::uint8_t CoverageThreshold = 128;

TextMask renderWith(TTF_Font* font, std::string_view text) {
    TextMask rendered;
    const std::string utf8 = windows1252ToUtf8(text);
    int advance = 0;
    int height = 0;
    if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &advance, &height) != 0 || advance <= 0) return rendered;
    rendered.advance = advance;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* argb = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (argb && SDL_LockSurface(argb) == 0) {
        rendered.width = argb->w;
        rendered.mask.assign(static_cast<std::size_t>(argb->w) * TextLineHeight, 0);
        const int rows = std::min(argb->h, TextLineHeight);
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
    return rendered;
}

}  // namespace

struct TtfTextWriter::Font {
    bool ttfStarted = false;
    TTF_Font* font = nullptr;
    TextMaskCache cache{[this](std::string_view text) { return renderWith(font, text); }};
};

TtfTextWriter::TtfTextWriter() : font_(std::make_unique<Font>()) {
    std::lock_guard lock(fontLibrary);
    if (TTF_Init() != 0) return;
    font_->ttfStarted = true;
    font_->font = TTF_OpenFont(KNODDEL_FONT_FILE, FontPixelSize);
    if (font_->font) TTF_SetFontHinting(font_->font, TTF_HINTING_NORMAL);
}

TtfTextWriter::~TtfTextWriter() {
    std::lock_guard lock(fontLibrary);
    if (font_->font) TTF_CloseFont(font_->font);
    if (font_->ttfStarted) TTF_Quit();
}

void TtfTextWriter::draw(Image* target, int x, int y, std::string_view text, bool transparent) {
    if (!target || !font_->font) return;
    std::lock_guard lock(fontLibrary);
    drawTextMask(target, x, y, font_->cache.get(text), transparent);
}

std::unique_ptr<TextWriter> makeSystemTextWriter() { return std::make_unique<TtfTextWriter>(); }

}  // namespace platform
