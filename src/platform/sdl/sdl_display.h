#pragma once
// The flip chain in memory, shown through a streaming texture that the renderer
// scales into the window (letterboxed, nearest pixels). A flip returns at the next
// boundary of the refresh rate; waiting sleeps, it never spins.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_options.h"
#include "platform/services.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlDisplay : public Display {
public:
    SdlDisplay(SdlContext& context, const SdlOptions& options);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool open(int width, int height) override;
    void close() override;
    Image* primary() override { return primary_.get(); }
    Image* back() override { return back_.get(); }
    void flip() override;
    bool isOpen() const override { return primary_ != nullptr; }

    // Shows the primary page when it differs from the picture last shown.
    void showPrimaryIfChanged();
    // Draws the shown picture again (the window was uncovered or resized).
    void presentAgain();
    // A picture in place of the pages, for as long as a message box is open. False when
    // there is no window to show it in.
    bool showInstead(const Image& picture);
    // The whole primary page again, whatever was shown last: after a message box.
    void showPrimaryAgain();
    // The window goes away: the renderer and its texture go with it. The pages stay
    // until close(), so the game may go on drawing into them.
    void detachWindow();

    // What the window shows, read back from the renderer in window pixels: the
    // picture scaled into the window, without the letterbox bars. Null when nothing
    // is shown. For screenshots and tests.
    std::unique_ptr<Image> readWindowPixels();
    // How often a picture has been handed to the window (flips of an unchanged
    // picture do not count).
    std::uint64_t presentCount() const { return presents_; }

private:
    void show();
    void upload(const Image& picture);
    void present();
    void waitForNextRefresh();

    SdlContext& context_;
    int refreshHz_;
    std::unique_ptr<Image> primary_;
    std::unique_ptr<Image> back_;
    std::vector<Pixel> shown_;  // the picture in the texture; empty when none
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint64_t presents_ = 0;
    std::uint64_t pacingStart_ = 0;  // performance-counter reading at open
    std::uint64_t lastRefresh_ = 0;  // index of the boundary the last flip returned at
};

}  // namespace platform
