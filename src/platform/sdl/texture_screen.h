// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// With a graphics card: the changed parts of the page go into a streaming texture,
// which the card enlarges into the window (letterboxed, nearest pixels), where the
// picture lies as Enlargement places it.
#include "platform/sdl/sdl_screen.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class TextureScreen : public SdlScreen {
public:
    // Takes the renderer over; check ready() before use.
    TextureScreen(SDL_Renderer* renderer, int width, int height, bool wholeFactors);
    ~TextureScreen() override;
    TextureScreen(const TextureScreen&) = delete;
    TextureScreen& operator=(const TextureScreen&) = delete;

    bool ready() const { return texture_ != nullptr; }
    void show(const Image& page, const ChangedArea& changed, bool whole) override;
    std::unique_ptr<Image> readPicture() override;

private:
    Rect shownRect() const;  // where the picture lies in the window
    void draw();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_;
    int height_;
    bool wholeFactors_;
    bool filled_ = false;  // the texture holds a page
};

}  // namespace platform
