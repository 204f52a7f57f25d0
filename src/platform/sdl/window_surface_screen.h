// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where no graphics card draws, the cheapest way onto the screen: the page is
// enlarged straight into the window's own picture, and only the window rectangles
// under the changed parts are handed to the display server.
#include <vector>

#include "platform/enlargement.h"
#include "platform/sdl/sdl_screen.h"

struct SDL_Surface;

namespace platform {

class WindowSurfaceScreen : public SdlScreen {
public:
    WindowSurfaceScreen(SDL_Window* window, bool wholeFactors) : window_(window), wholeFactors_(wholeFactors) {}
    void show(const Image& page, const ChangedArea& changed, bool whole) override;
    std::unique_ptr<Image> readPicture() override;

private:
    // The window's picture, made again when the window changed its size; whole is set
    // when its old content is gone.
    SDL_Surface* surface(const Image& page, bool& whole);
    void write(const Image& page, const Rect& windowRect, SDL_Surface* target);

    SDL_Window* window_;
    bool wholeFactors_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Enlargement enlargement_;
    std::vector<Pixel> staging_;  // for a window whose pixels are not 0x00RRGGBB
};

}  // namespace platform
