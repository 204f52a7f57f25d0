// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/texture_screen.h"

#include <SDL.h>

#include <cstdio>

#include "platform/enlargement.h"

namespace platform {

TextureScreen::TextureScreen(SDL_Renderer* renderer, int width, int height, bool wholeFactors)
    : renderer_(renderer), width_(width), height_(height), wholeFactors_(wholeFactors) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
        std::fprintf(stderr, "knoddel: no texture: %s\n", SDL_GetError());
        return;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

TextureScreen::~TextureScreen() {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
}

void TextureScreen::show(const Image& page, const ChangedArea& changed, bool whole) {
    if (!texture_ || page.width() != width_ || page.height() != height_) return;
    const int pitch = width_ * static_cast<int>(sizeof(Pixel));
    if (whole || changed.everything() || !filled_) {
        SDL_UpdateTexture(texture_, nullptr, page.row(0), pitch);
    } else {
        for (const Rect& rect : changed.rects()) {
            const SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
            SDL_UpdateTexture(texture_, &area, page.row(rect.top) + rect.left, pitch);
        }
    }
    filled_ = true;
    // A card draws the whole window in a moment; what it cannot do is keep the last
    // picture, so every present draws all of it.
    draw();
    SDL_RenderPresent(renderer_);
}

Rect TextureScreen::shownRect() const {
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return {};
    return Enlargement(width_, height_, outputWidth, outputHeight, wholeFactors_).picture();
}

// The picture goes where the window-surface screen would put it, so both screens
// show the same pixels in every window size.
void TextureScreen::draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Rect shown = shownRect();
    const SDL_Rect target{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
    if (!shown.empty()) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
}

std::unique_ptr<Image> TextureScreen::readPicture() {
    if (!texture_ || !filled_) return nullptr;
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return nullptr;
    std::unique_ptr<Image> output = makeImage(outputWidth, outputHeight);
    if (!output) return nullptr;

    // The back buffer of a presented frame is undefined: draw the picture again,
    // read it, and show it once more.
    draw();
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, output->pixels().data(),
                                           outputWidth * static_cast<int>(sizeof(Pixel))) == 0;
    SDL_RenderPresent(renderer_);
    if (!read) return nullptr;

    const Rect shown = Enlargement(width_, height_, outputWidth, outputHeight, wholeFactors_).picture();
    std::unique_ptr<Image> picture = makeImage(shown.right - shown.left, shown.bottom - shown.top);
    if (!picture) return nullptr;
    for (int y = 0; y < picture->height(); ++y) {
        const Pixel* source = output->row(shown.top + y) + shown.left;
        Pixel* target = picture->row(y);
        for (int x = 0; x < picture->width(); ++x) target[x] = source[x] & 0xFFFFFF;
    }
    return picture;
}

}  // namespace platform
