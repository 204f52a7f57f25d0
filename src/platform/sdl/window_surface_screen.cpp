// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/window_surface_screen.h"

#include <SDL.h>

#include <vector>

namespace platform {

namespace {

// The window's own pixels can take the page's 0x00RRGGBB values as they are.
bool takesPagePixels(const SDL_Surface* surface) {
    // Both formats keep red, green and blue in the same low 24 bits and differ only in the top
    // byte.
    return surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Right and bottom are exclusive, so left 10 and right 30 give a width of 20.
SDL_Rect sdlRect(const Rect& rect) { return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace

// Must run before anything uses enlargement_, width_ or height_, which it renews together. It only
// ever raises whole and never clears it, so a caller's request for a full draw survives.
SDL_Surface* WindowSurfaceScreen::surface(const Image& page, bool& whole) {
    SDL_Surface* current = SDL_GetWindowSurface(window_);
    if (!current) return nullptr;
    // SDL hands out another surface after a resize; the size is compared too, as a new one could
    // lie at the old address.
    if (current != surface_ || current->w != width_ || current->h != height_) {
        surface_ = current;
        width_ = current->w;
        height_ = current->h;
        enlargement_ = Enlargement(page.width(), page.height(), width_, height_, wholeFactors_);
        staging_.clear();
        whole = true;
    }
    return current;
}

void WindowSurfaceScreen::show(const Image& page, const ChangedArea& changed, bool whole) {
    // This may turn whole on, so it has to come before the choice below.
    SDL_Surface* target = surface(page, whole);
    if (!target) return;
    std::vector<SDL_Rect> sent;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    if (whole) {
        // Blackens the borders too, which the picture does not cover and the partial path never
        // touches.
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        write(page, enlargement_.picture(), target);
        sent.push_back({0, 0, width_, height_});
    } else {
        for (const Rect& rect : changed.rects()) {
            const Rect windowRect = enlargement_.windowRect(rect);
            if (windowRect.empty()) continue;
            write(page, windowRect, target);
            sent.push_back(sdlRect(windowRect));
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    // Sent only after the unlock, and in one call for all rectangles.
    if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
}

void WindowSurfaceScreen::write(const Image& page, const Rect& windowRect, SDL_Surface* target) {
    if (takesPagePixels(target)) {
        // SDL counts the pitch in bytes, copy() in pixels: 3200 bytes are 800 pixels of four
        // bytes.
        enlargement_.copy(page, windowRect, static_cast<Pixel*>(target->pixels), target->pitch / static_cast<int>(sizeof(Pixel)));
        return;
    }
    // Another pixel format: enlarge into a picture of our own, then let SDL convert.
    staging_.resize(static_cast<std::size_t>(width_) * height_);
    enlargement_.copy(page, windowRect, staging_.data(), width_);
    const int bytes = target->format->BytesPerPixel;
    // staging_ is laid out like the whole window, so left 10, top 2 at width 800 starts at 2 * 800
    // + 10 = 1610.
    const Pixel* from = staging_.data() + static_cast<std::size_t>(windowRect.top) * width_ + windowRect.left;
    auto* to = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::size_t>(windowRect.top) * target->pitch +
               static_cast<std::size_t>(windowRect.left) * bytes;
    SDL_ConvertPixels(windowRect.right - windowRect.left, windowRect.bottom - windowRect.top, SDL_PIXELFORMAT_RGB888,
                      from, width_ * static_cast<int>(sizeof(Pixel)), target->format->format, to, target->pitch);
}

// Returns the picture at its enlarged size, without the borders, or null before the first show()
// and once the window has another surface.
std::unique_ptr<Image> WindowSurfaceScreen::readPicture() {
    if (!surface_ || surface_ != SDL_GetWindowSurface(window_)) return nullptr;
    const Rect shown = enlargement_.picture();
    std::unique_ptr<Image> picture = makeImage(shown.right - shown.left, shown.bottom - shown.top);
    if (!picture) return nullptr;
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return nullptr;
    const auto* from = static_cast<const std::uint8_t*>(surface_->pixels) +
                       static_cast<std::size_t>(shown.top) * surface_->pitch +
                       static_cast<std::size_t>(shown.left) * surface_->format->BytesPerPixel;
    const int converted = SDL_ConvertPixels(picture->width(), picture->height(), surface_->format->format, from,
                                            surface_->pitch, SDL_PIXELFORMAT_RGB888, picture->pixels().data(),
                                            picture->width() * static_cast<int>(sizeof(Pixel)));
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (converted != 0) return nullptr;
    // Clears the top byte, which carries no colour, so pixels compare equal whatever the window's
    // format.
    for (Pixel& pixel : picture->pixels()) pixel &= 0xFFFFFF;
    return picture;
}

}  // namespace platform
