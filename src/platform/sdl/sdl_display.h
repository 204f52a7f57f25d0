#pragma once
// The flip chain in memory, put into the window by a screen that sends only what
// changed (see sdl_screen.h), enlarged with black bars, by whole factors on request.
// A flip returns at the next boundary of the refresh rate; waiting sleeps, it never
// spins.
#include <cstdint>
#include <memory>

#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_options.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/services.h"
#include "platform/shown_picture.h"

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
    void presentEverythingNextTime() override { whole_ = true; }

    // Shows what changed on the primary page since it was last shown, if anything.
    void showPrimaryIfChanged();
    // A picture in place of the pages, for as long as a message box is open. False when
    // there is no window to show it in.
    bool showInstead(const Image& picture);
    // The whole primary page again, whatever was shown last: after a message box.
    void showPrimaryAgain();
    // Sends the whole of what the window should show again: the picture shown instead
    // of the pages while there is one, else the primary page.
    void presentAgain();
    // The window goes away: its screen goes with it. The pages stay until close(), so
    // the game may go on drawing into them.
    void detachWindow();

    // What the window shows, in window pixels: the picture scaled into the window,
    // without the letterbox bars. Null when nothing is shown. For screenshots and tests.
    std::unique_ptr<Image> readWindowPixels();
    // How often a picture has been handed to the window (flips of an unchanged
    // picture do not count).
    std::uint64_t presentCount() const { return presents_; }

private:
    void show();
    void waitForNextRefresh();

    SdlContext& context_;
    int refreshHz_;
    bool integerScale_;
    std::unique_ptr<Image> primary_;
    std::unique_ptr<Image> back_;
    std::unique_ptr<ShownPicture> shown_;  // what the window shows, at page size
    std::unique_ptr<SdlScreen> screen_;
    std::unique_ptr<Image> instead_;  // shown in place of the pages (a message box)
    bool whole_ = true;  // the next present sends the whole window
    std::uint64_t presents_ = 0;
    std::uint64_t pacingStart_ = 0;  // performance-counter reading at open
    std::uint64_t lastRefresh_ = 0;  // index of the boundary the last flip returned at
};

}  // namespace platform
