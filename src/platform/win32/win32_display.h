#pragma once
// The flip chain in memory, shown through DirectDraw 7: the exclusive 800 x 600 x 32
// display with a primary surface and one back buffer, or, where that mode cannot be
// had, a framed window whose primary surface is clipped to it, or plain GDI where
// DirectDraw is missing. A flip copies the new primary page to the screen and returns
// at the next boundary of the refresh rate, measured by our own clock.
#include <windows.h>
#include <ddraw.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/services.h"
#include "platform/win32/win32_context.h"
#include "platform/win32/win32_options.h"

namespace platform {

class Win32Display : public Display {
public:
    enum class Mode { Closed, Exclusive, Windowed, Gdi };

    Win32Display(Win32Context& context, const Win32Options& options);
    ~Win32Display() override;
    Win32Display(const Win32Display&) = delete;
    Win32Display& operator=(const Win32Display&) = delete;

    bool open(int width, int height) override;
    void close() override;
    Image* primary() override { return primary_.get(); }
    Image* back() override { return back_.get(); }
    void flip() override;
    bool isOpen() const override { return mode_ != Mode::Closed; }

    void showPrimaryIfChanged();
    void presentAgain();     // the window was uncovered, or a box closed
    void prepareForBox();    // the system's box must be visible over the exclusive display
    Mode mode() const { return mode_; }
    std::uint64_t presents() const { return presents_; }

private:
    bool openExclusive(HWND window);
    bool openWindowed(HWND window);
    void releaseDirectDraw();
    void present();
    bool presentWithDirectDraw();
    void presentWithGdi();
    void restoreLostSurfaces();
    void waitForNextRefresh();

    Win32Context& context_;
    Win32Options options_;
    Mode mode_ = Mode::Closed;
    bool holdsScreen_ = false;  // exclusive level set: the display mode must be given back
    IDirectDraw7* directDraw_ = nullptr;
    IDirectDrawSurface7* screen_ = nullptr;    // the primary surface
    IDirectDrawSurface7* staging_ = nullptr;   // the back buffer, or an off-screen surface when windowed
    IDirectDrawClipper* clipper_ = nullptr;
    std::unique_ptr<Image> primary_;
    std::unique_ptr<Image> back_;
    std::vector<Pixel> shown_;
    std::uint64_t presents_ = 0;
    LARGE_INTEGER frequency_{};
    LARGE_INTEGER pacingStart_{};
    std::uint64_t lastRefresh_ = 0;
};

}  // namespace platform
